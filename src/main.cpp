// The program body: everything is built by the shell's start-up routine.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenlo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brenlo"));
    window.resize(800, 480);
    window.show();
    return QApplication::exec();
}
