#pragma once
// The element clipboard: copies one element at a time within the running
// program. The system clipboard receives, under the private format
// "CF_BRELEMENT", a token naming the element: this program instance's nonce
// and the element's serial number, which is never reused. Pasting clones the
// named element in its state at paste time, provided it is still alive and on
// a sheet. A token of another instance, foreign content or a freed element
// give nothing, silently.
#include <QByteArray>
#include <QString>

class TBRElement;

class TCopyPaste {
public:
    TCopyPaste() = delete;

    static QString FormatName() { return QStringLiteral("CF_BRELEMENT"); }
    // Nonce plus a 64-bit serial number.
    static constexpr int TokenSize = 24;

    // Puts the token of `element` on the system clipboard.
    static void Copy(const TBRElement* element);
    // The element named by the clipboard. success is false when the format
    // is absent or its content too short; the result is null also when the
    // token names no live element of this instance.
    static TBRElement* Paste(bool& success);
    static TBRElement* ReadElement(const QByteArray& content, bool& success);
    // The token that Copy stores.
    static QByteArray Token(const TBRElement* element);
    // This instance's nonce.
    static QByteArray InstanceNonce();
};
