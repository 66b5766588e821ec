#pragma once
// The built-in pictures of the senders with an edit field: "ausgang4" (send
// out) and "eingang" (take in), 120 x 120, registered once before first
// use; and the send button's icon made from such a picture.
#include <QIcon>
#include <QImage>

namespace uSenderPictures {

// Registers "ausgang4" and "eingang" with the built-in pictures (once).
void RegisterOnce();
// The picture scaled smoothly to a square of `side` pixels, with the
// colour $DDDDDD transparent.
QIcon ButtonIcon(const QImage& source, int side);

} // namespace uSenderPictures
