#pragma once
// JPEG pictures through libjpeg: decoding into a QImage and encoding one.
// A damaged or cut picture gives a null image (libjpeg's own error exit
// would end the process; ours returns to the caller instead).

#include <QByteArray>
#include <QImage>

// The picture in `bytes`, as QImage::Format_RGBX8888; null when the bytes
// are not a whole JPEG picture libjpeg can read.
QImage DecodeJpeg(const QByteArray &bytes);

// The picture as a baseline JPEG of `quality` (1 to 100); empty on failure.
QByteArray EncodeJpeg(const QImage &image, int quality = 90);
