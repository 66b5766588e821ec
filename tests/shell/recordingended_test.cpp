// A recording that a write error ends, in the whole program: the user is
// told once, in the program's language, by a message on the main window
// that names the file and the system's reason and that does not hold up the
// run; the console's recording switch shows it off; the run goes on. A file
// that cannot be made at the connect stays silent but for the loss notice.
#include "support/file_size_limit.h"
#include "support/shell_fixture.h"

#include "elements/charts/uBRFileRec.h"
#include "foundation/uNotifys.h"
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "ports/uBRPort.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uSheetSelect.h"
#include "shell/uTrafficBinding.h"
#include "views/uConsoleSheet.h"
#include "views/uTrafficViewSet.h"
#include "views/uViewColours.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>

#include <cerrno>
#include <string>

namespace {

enum class TWriter { Recorder, Console };

class RecordingEndedTest : public ShellTest {
protected:
    static TRunCycle& Cycle() { return *TGlobal::Cycle(); }
    TCons& Cons() { return *uTrafficBinding::Views()->Cons; }
    QString File() const { return dir.filePath(QStringLiteral("rec.txt")); }

    // A recorder of channel 5 into the file, or the console recording into
    // it; then the run prepared and connected without ports.
    void Connect(TWriter writer, const QString& file)
    {
        if (writer == TWriter::Recorder) {
            Recorder = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
            std::string source = "#5";
            Recorder->SetSource(source);
            std::string name = file.toStdString();
            Recorder->SetFileName(name);
        } else {
            Cons().RecordFile = file.toStdString();
            form->CheckBoxConsRec->setChecked(true);
        }
        ClickTab(TSheetSelect::TabRun);
        TBRPort::FreeAll();
        Cycle().Connect();
        ASSERT_TRUE(Cycle().IsConnected());
    }
    // A value as a device sends it, and the ticks that write it.
    void Value(TWriter writer, long long value)
    {
        const std::string text = std::to_string(value);
        TGlobal::Terminal()->ReceiveFrame(writer == TWriter::Recorder ? "#5F" + text + ";" : "#0S" + text + "\\n;",
                                          nullptr, true);
        Cycle().FlushTimerTick();
        Cycle().RefreshTimerTick();
    }
    // The messages shown on the main window.
    QList<QMessageBox*> Messages() const { return form->findChildren<QMessageBox*>(); }

    TBRFileRec* Recorder = nullptr;
};

// Before, the recording ended without a word: no message, the console's
// switch still ticked and green, only the receive-loss label lit.
TEST_F(RecordingEndedTest, TheUserIsToldOnceAndTheConsoleSwitchGoesOff)
{
    struct TCase {
        const char* What;
        TWriter Writer;
        const char* Language;
        QString Text; // with %1 the file, %2 the reason
    };
    const TCase cases[] = {
        {"recorder", TWriter::Recorder, "de",
         QStringLiteral("Aufzeichnung beendet: Datei %1 kann nicht geschrieben werden: %2")},
        {"console", TWriter::Console, "de",
         QStringLiteral("Aufzeichnung beendet: Datei %1 kann nicht geschrieben werden: %2")},
        {"console in English", TWriter::Console, "en",
         QStringLiteral("Recording stopped: the file %1 cannot be written: %2")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(TLanguage::SetLanguage(c.Language));
        ASSERT_NO_FATAL_FAILURE(Connect(c.Writer, File()));
        Value(c.Writer, 1000000000101);
        {
            const TFileSizeLimit limit(QFileInfo(File()).size() + 8);
            ASSERT_TRUE(limit.Set());
            for (long long v = 1000000000102; v < 1000000000106; ++v)
                Value(c.Writer, v);
        }
        EXPECT_TRUE(Messages().isEmpty()) << "not shown inside the tick that failed";
        Settle();
        const QList<QMessageBox*> messages = Messages();
        EXPECT_EQ(messages.size(), 1);
        for (const QMessageBox* message : messages) {
            EXPECT_EQ(message->text().toStdString(), c.Text.arg(File(), qt_error_string(EFBIG)).toStdString());
            EXPECT_TRUE(message->isVisible());
            EXPECT_FALSE(message->isModal()) << "the run goes on while the message stands";
        }
        EXPECT_TRUE(form->LabelNotifyRecvLoss->isEnabled());

        // The run goes on, and nobody is told twice.
        EXPECT_TRUE(Cycle().IsConnected());
        for (long long v = 1000000000106; v < 1000000000110; ++v)
            Value(c.Writer, v);
        Settle();
        EXPECT_EQ(Messages().size(), 1);
        if (c.Writer == TWriter::Console) {
            EXPECT_FALSE(form->CheckBoxConsRec->isChecked());
            EXPECT_FALSE(Cons().Recording());
            EXPECT_EQ(uViewColours::PenColor(form->StatusFrameConsRec), 0xB4B4B4);
        }
        Cycle().Disconnect();
        delete Recorder;
        Recorder = nullptr;
        qDeleteAll(Messages());
        QFile::remove(File());
        ASSERT_TRUE(TLanguage::SetLanguage("de"));
    }
}

// A file that cannot be made at the connect (no such folder): no message,
// the receive-loss notice once the recorder's rows overflow.
TEST_F(RecordingEndedTest, AFileThatCannotBeMadeStaysSilentButForTheLossNotice)
{
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/rec.txt"));
    ASSERT_NO_FATAL_FAILURE(Connect(TWriter::Recorder, missing));
    for (int i = 0; i < 102; ++i)
        TGlobal::Terminal()->ReceiveFrame("#5F1;", nullptr, true);
    Cycle().RefreshTimerTick();
    Settle();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(form->LabelNotifyRecvLoss->isEnabled());
    EXPECT_TRUE(Cycle().IsConnected());
}

} // namespace
