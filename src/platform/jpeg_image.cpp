// JPEG decoding and encoding over libjpeg; see jpeg_image.h.
//
// libjpeg reports a fatal error by calling error_exit, which must not
// return. It jumps back (longjmp) to the setjmp of the routine that runs the
// codec; that routine keeps only plain C data in its frame, so nothing with
// a destructor is skipped, and the caller turns the message into nm::Error.
#include "platform/jpeg_image.h"

#include "platform/errors.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace nm {

const QString kMsgDamagedPicture = QStringLiteral("画像を読み込めません。画像データが壊れています。");

namespace {

// The error manager handed to libjpeg. pub must stay the first member: the handlers get only
// cinfo->err, a pointer to pub, and cast it back to the whole struct to reach jump, message and
// warned.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

// libjpeg calls this for any fatal error. It formats the reason into err->message, then jumps to
// the setjmp in runDecode or runEncode, where setjmp returns 1 and takes the cleanup branch.
[[noreturn]] void onFatalError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1: corrupt data, a premature end) are kept as the reason;
// trace messages are dropped. Nothing is written to stderr.
void onMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Only the first warning is formatted, so a later one cannot overwrite the reason. Decoding
    // still reads to the end and fails afterwards on warned.
    if (level < 0 && !err->warned) {
        (*cinfo->err->format_message)(cinfo, err->message);
        err->warned = true;
    }
}

// Keeps libjpeg's standard handlers except these two. The message starts empty, so a failure
// before any text is formatted still copies a terminated string.
void installErrorManager(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onFatalError;
    err.pub.emit_message = onMessage;
    err.message[0] = '\0';
    err.warned = false;
}

// The state the cleanup branch needs lives in the caller's struct, not in runDecode's frame. The
// branch reads row and writes message through job.
struct DecodeJob {
    const unsigned char* data;
    unsigned long size;
    QImage* out;
    unsigned char* row;  // one CMYK line, freed also after a fatal error
    char message[JMSG_LENGTH_MAX];
};

// Fills *job->out; false with job->message set when the data cannot be read.
bool runDecode(DecodeJob* job) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    installErrorManager(err);
    cinfo.err = &err.pub;
    job->row = nullptr;
    // setjmp returns 0 on the first pass. A fatal error in any later jpeg_ call lands here with 1,
    // destroys the decoder, frees the CMYK line if one was allocated and keeps the reason.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(job->row);
        job->row = nullptr;
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);
    // YCCK is decoded to CMYK too. Every other space, grey included, is asked for as RGB, so each
    // image line holds 3 bytes per pixel.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The product is taken in 64 bits so it cannot wrap. 8192×8192 = 67,108,864 equals
    // kMaxPicturePixels and passes; 8193×8192 = 67,117,056 is refused.
    const qint64 pixels = qint64(cinfo.output_width) * qint64(cinfo.output_height);
    if (pixels <= 0 || pixels > kMaxPicturePixels) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(job->message, sizeof job->message, "画像の大きさ %u×%u 画素は扱えません。",
                      unsigned(cinfo.output_width), unsigned(cinfo.output_height));
        return false;
    }
    *job->out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (job->out->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(job->message, sizeof job->message, "メモリが足りません。");
        return false;
    }
    // Only CMYK needs a staging line of 4 bytes per pixel. RGB lines are decoded straight into the
    // image.
    if (cmyk) job->row = static_cast<unsigned char*>(std::malloc(size_t(cinfo.output_width) * 4));
    unsigned char* const row = job->row;
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* target = job->out->scanLine(int(cinfo.output_scanline));
        JSAMPROW rows[1] = {cmyk ? row : target};
        // A failed allocation leaves row null. The loop then stops with lines unread, and the
        // completeness check below reports lack of memory.
        if (cmyk && !row) break;
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted: each channel times K gives RGB.
            for (unsigned x = 0; x < cinfo.output_width; ++x) {
                // For example, with K = 128 a channel byte of 200 gives 200×128/255 = 100; with K
                // = 255 it stays 200.
                const unsigned k = row[x * 4 + 3];
                for (int c = 0; c < 3; ++c) target[x * 3 + c] = (unsigned char)(row[x * 4 + c] * k / 255);
            }
        }
    }
    std::free(job->row);
    job->row = nullptr;
    // Only a fully read picture is finished; a partial one is only destroyed.
    const bool complete = cinfo.output_scanline == cinfo.output_height;
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!complete) {
        std::snprintf(job->message, sizeof job->message, "メモリが足りません。");
        return false;
    }
    // A picture with a corrupt-data warning decodes every line yet still fails, carrying the
    // warning's text.
    if (err.warned) {
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        return false;
    }
    return true;
}

struct EncodeJob {
    const QImage* rgb;
    int quality;
    unsigned char* buffer;
    unsigned long size;
    char message[JMSG_LENGTH_MAX];
};

bool runEncode(EncodeJob* job) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    installErrorManager(err);
    cinfo.err = &err.pub;
    // A null buffer makes jpeg_mem_dest allocate the output, and lets the cleanup branch free
    // whatever was allocated before a failure.
    job->buffer = nullptr;
    job->size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(job->buffer);
        job->buffer = nullptr;
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
    cinfo.image_width = JDIMENSION(job->rgb->width());
    cinfo.image_height = JDIMENSION(job->rgb->height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {const_cast<unsigned char*>(job->rgb->constScanLine(int(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    QImage image;
    DecodeJob job{reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size(),
                  &image, nullptr, {}};
    // Empty data never reaches libjpeg and gets its own reason. The message reads CR LF,
    // kMsgDamagedPicture, CR LF, then the reason.
    if (data.isEmpty() || !runDecode(&job))
        throw Error(QStringLiteral("\r\n") + kMsgDamagedPicture + QStringLiteral("\r\n") +
                    QString::fromUtf8(data.isEmpty() ? "画像データが空です。" : job.message));
    return image;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
    if (image.isNull()) throw Error(QStringLiteral("\r\n画像がありません。"));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    EncodeJob job{&rgb, qBound(1, quality, 100), nullptr, 0, {}};
    if (!runEncode(&job))
        throw Error(QStringLiteral("\r\n画像を保存できません。\r\n") + QString::fromUtf8(job.message));
    // The bytes are copied into the QByteArray before the libjpeg-allocated buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(job.buffer), qsizetype(job.size));
    std::free(job.buffer);
    return bytes;
}

}  // namespace nm
