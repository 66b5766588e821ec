/*
 * Passes Qt the German text as source and the key as disambiguation.
 */
#include "foundation/uKeyedText.h"

#include <QCoreApplication>

QString Tr(const TKeyedText& text)
{
    return QCoreApplication::translate("", text.German, text.Key);
}
