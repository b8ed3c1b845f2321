// libFuzzer target: any bytes through the reader the panes use, then through the writer and
// back. The reader must never crash or hang, and the text must survive the round trip.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textlines.h"

#include <QCoreApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Damaged pictures make the image plugins complain on every input; only fatal messages matter.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quietMessages);
    // Image plugins (JPEG pictures) are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    kraeved::readRichOrPlain(bytes, doc);
    const QString text = kraeved::documentPlainText(doc);
    if (kraeved::readRichOrPlainText(bytes) != text) {
        std::fprintf(stderr, "the text read without a document differs\n");
        std::abort();
    }

    const QByteArray rtf = kraeved::writeRtf(doc);
    QTextDocument back;
    kraeved::readRtf(rtf, back);
    if (kraeved::documentPlainText(back) != text) {
        std::fprintf(stderr, "round trip changed the text\n");
        std::abort();
    }
    return 0;
}
