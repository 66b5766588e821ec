/*
 * Copying writes a 24-byte token to the system clipboard, 16 nonce bytes and then the serial
 * number; pasting checks the nonce and looks the serial up in the current element context. The
 * element itself is returned, not a clone, so cloning is left to the caller.
 */
#include "framework/core/uCopyPaste.h"

#include "foundation/uDebugLog.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include <cstdint>

namespace {

constexpr int NonceSize = 16;

QByteArray MakeNonce()
{
    QByteArray nonce(NonceSize, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& byte : nonce)
        byte = static_cast<char>(random->bounded(256));
    return nonce;
}

} // namespace

QByteArray TCopyPaste::InstanceNonce()
{
    // Made on the first call and kept for the whole run; a new nonce per call would make this
    // program's own tokens look foreign.
    static const QByteArray nonce = MakeNonce();
    return nonce;
}

QByteArray TCopyPaste::Token(const TBRElement* element)
{
    QByteArray token = InstanceNonce();
    std::uint64_t serial = element ? element->Serial() : 0;
    // Lowest byte first, whatever the machine's byte order: serial 258 gives 2, 1 and six zero
    // bytes.
    for (int i = 0; i < 8; ++i) {
        token.append(static_cast<char>(serial & 0xFF));
        serial >>= 8;
    }
    return token;
}

void TCopyPaste::Copy(const TBRElement* element)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !element)
        return;
    auto* data = new QMimeData;
    data->setData(FormatName(), Token(element));
    clipboard->setMimeData(data); // the clipboard owns it
}

TBRElement* TCopyPaste::Paste(bool& success)
{
    success = false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(FormatName()))
        return nullptr;
    return ReadElement(data->data(FormatName()), success);
}

TBRElement* TCopyPaste::ReadElement(const QByteArray& content, bool& success)
{
    success = false;
    if (content.size() < TokenSize) {
        uDebugLog::DebugLn("Stream: No Data");
        return nullptr;
    }
    // Set before the nonce check, so a foreign token yields true with a null result; callers must
    // test both.
    success = true;
    if (content.left(NonceSize) != InstanceNonce())
        return nullptr; // another program instance
    std::uint64_t serial = 0;
    // Highest byte first, undoing Token: 1, then 1 * 256 + 2 = 258. The unsigned cast stops bytes
    // above 127 from sign-extending.
    for (int i = 7; i >= 0; --i)
        serial = (serial << 8) | static_cast<unsigned char>(content[NonceSize + i]);
    const TElementContext* context = TElementContext::Current();
    return context ? context->FindLiveElement(serial) : nullptr;
}
