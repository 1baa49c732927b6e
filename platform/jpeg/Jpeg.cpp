#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The largest picture decoded (in pixels): more than any picture of ours,
// small enough that a forged header cannot ask for gigabytes.
constexpr unsigned long long kMaxPixels = 64ull * 1024 * 1024;

// libjpeg reports errors through error_exit, which must not return: ours
// jumps back into the function that started the libjpeg call. Nothing
// between setjmp and a jump owns a C++ object, so nothing is skipped.
struct TErrorManager
{
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager *>(info->err)->Jump, 1);
}

void SilentOutput(j_common_ptr) {}

void InstallErrors(jpeg_common_struct *info, TErrorManager &errors)
{
    info->err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.output_message = SilentOutput;
}

// Reads the header and starts decompression; false on any error.
bool StartDecoding(jpeg_decompress_struct &info, TErrorManager &errors, const QByteArray &bytes)
{
    if (setjmp(errors.Jump))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBX;
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels)
        return false;
    jpeg_start_decompress(&info);
    return info.output_components == 4;
}

// Reads every scan line into `bits` (rows `stride` bytes apart); false on
// any error, a cut picture among them.
bool ReadLines(jpeg_decompress_struct &info, TErrorManager &errors, unsigned char *bits, qsizetype stride)
{
    if (setjmp(errors.Jump))
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // A cut picture is padded by libjpeg with a warning; it is not whole.
    return info.err->num_warnings == 0;
}

bool Compress(jpeg_compress_struct &info, TErrorManager &errors, const QImage &image, int quality)
{
    if (setjmp(errors.Jump))
        return false;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char *>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    jpeg_decompress_struct info{};
    TErrorManager errors{};
    InstallErrors(reinterpret_cast<jpeg_common_struct *>(&info), errors);
    jpeg_create_decompress(&info);
    QImage image;
    if (StartDecoding(info, errors, bytes)) {
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGBX8888);
        if (image.isNull() || !ReadLines(info, errors, image.bits(), image.bytesPerLine()))
            image = QImage();
    }
    jpeg_destroy_decompress(&info);
    return image;
}

QByteArray EncodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    const QImage rgbx = image.convertToFormat(QImage::Format_RGBX8888);
    jpeg_compress_struct info{};
    TErrorManager errors{};
    InstallErrors(reinterpret_cast<jpeg_common_struct *>(&info), errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    QByteArray result;
    if (Compress(info, errors, rgbx, quality < 1 ? 1 : quality > 100 ? 100 : quality))
        result = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}
