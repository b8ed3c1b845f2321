// kraeved-rtf: the rich-text engine on the command line.
//   kraeved-rtf --text FILE         prints the document's text as UTF-8
//   kraeved-rtf --rewrite FILE OUT  reads FILE and writes it back as RTF through our writer
// FILE is read exactly as the text panes read it: RTF, or plain Windows-1251 text when it does
// not start as RTF.

#include "platform/files/error.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textlines.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: kraeved-rtf --text FILE\n"
               "       kraeved-rtf --rewrite FILE OUT\n",
               stderr);
    return 2;
}

bool writeAll(std::FILE *out, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size()) &&
           std::fflush(out) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args[1] == QLatin1String("--text")) {
            QTextDocument doc;
            kraeved::loadRichTextFile(args[2], doc);
            if (!writeAll(stdout, kraeved::documentPlainText(doc).toUtf8())) {
                std::fputs("kraeved-rtf: cannot write the text\n", stderr);
                return 1;
            }
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("--rewrite")) {
            QTextDocument doc;
            kraeved::loadRichTextFile(args[2], doc);
            kraeved::saveRtfFile(doc, args[3]);
            return 0;
        }
    } catch (const kraeved::Error &e) {
        std::fprintf(stderr, "kraeved-rtf: %s\n", e.what());
        return 1;
    }
    return usage();
}
