// libFuzzer target: a disc image as the program opens it (its own sector reader and directory
// parser): opening, listing every folder and reading every file. An input that starts with
// "CUE\n" or "TOC\n" is a sheet of that kind instead: its text up to four zero bytes, then the
// bytes of the data file "data.bin" beside it, which the sheet may name in any way. Besides not
// crashing, hanging or leaking, an image either opens or is refused with the one message naming it,
// every name it lists is found again by its path, and a file reads exactly as many bytes as its
// size says or fails as an unreadable file.

#include "fuzz/fuzzcheck.h"
#include "platform/files/discfile.h"
#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

using namespace kraeved;
using fuzz::check;

namespace {

// Images are opened by name: the input goes into a folder of this process's own.
const QString &imageFolder()
{
    static const QString path = [] {
        const QString folder = QStringLiteral("/dev/shm/kraeved-fuzz-image-%1").arg(::getpid());
        QDir().mkpath(folder);
        return folder;
    }();
    return path;
}

bool writeFile(const QString &path, const char *data, std::size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(data, qint64(size));
    return true;
}

qint64 g_budget = 0;

void walk(const DiscPaths &disc, const QString &folder, int depth)
{
    check(depth <= 40, "folders deeper than the image may nest them");
    for (const DiscEntry &e : disc.entries(folder)) {
        const QString path = folder.isEmpty() ? e.name : folder + u'\\' + e.name;
        check(disc.exists(path), "a listed name is not found by its path");
        check(disc.isFolder(path) == e.folder, "a listed name changes its kind");
        if (e.folder) {
            walk(disc, path, depth + 1);
            continue;
        }
        if (g_budget <= 0)
            continue;
        try {
            DiscFile f(disc, path);
            check(f.size() == disc.size(path), "a file's size differs from its listing");
            QByteArray bytes(int(std::min<qint64>(f.size(), 1 << 20)), Qt::Uninitialized);
            const qint64 got = f.readFully(bytes.data(), bytes.size());
            check(got == bytes.size(), "a file reads fewer bytes than its size");
            g_budget -= got;
        } catch (const Error &e) {
            check(e.message().startsWith(QStringLiteral("Не удалось прочитать файл ")),
                  "a read fails without the unreadable-file message");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const QByteArrayView input(bytes, qsizetype(size));
    QString imagePath = imageFolder() + QStringLiteral("/image.iso");
    if (input.startsWith("CUE\n") || input.startsWith("TOC\n")) {
        imagePath = imageFolder() + (input.startsWith("CUE") ? QStringLiteral("/image.cue")
                                                             : QStringLiteral("/image.toc"));
        const QByteArrayView rest = input.sliced(4);
        qsizetype end = rest.indexOf(QByteArrayView("\0\0\0\0", 4));
        if (end < 0)
            end = rest.size();
        const QByteArrayView dataFile = rest.sliced(std::min(end + 4, rest.size()));
        if (!writeFile(imagePath, rest.data(), std::size_t(end)) ||
            !writeFile(imageFolder() + QStringLiteral("/data.bin"), dataFile.data(),
                       std::size_t(dataFile.size())))
            return 0;
    } else if (!writeFile(imagePath, bytes, size)) {
        return 0;
    }
    const DiscPaths disc(imagePath);
    check(disc.isImage(), "a file taken for a folder");
    if (!disc.failure().isEmpty()) {
        check(disc.failure().startsWith(
                  QStringLiteral("Образ диска «%1» не читается: ").arg(imagePath)),
              "a refused image without the message naming it");
        check(disc.listing(QString()).isEmpty(), "a refused image lists names");
        return 0;
    }
    g_budget = 4 << 20;
    walk(disc, QString(), 0);
    return 0;
}
