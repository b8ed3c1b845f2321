/*
 * Gets a local path for a disc file, with a progress window only when a large file has to be
 * copied first.
 */
#include "platform/widgets/handoffcopy.h"

#include "platform/files/discpaths.h"
#include "platform/files/localcopies.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <memory>

namespace kraeved {

QString handOffFile(QWidget *parent, LocalCopies &copies, const DiscPaths &disc,
                    const QString &discPath)
{
    if (!copies.needsCopy(disc, discPath) || disc.size(discPath) <= HandOffProgressBytes)
        return copies.localFile(disc, discPath);
    // Not modal and without a cancel button: it only shows how far the copy is.
    QProgressDialog bar(parent);
    bar.setObjectName(QStringLiteral("HandOffProgress"));
    bar.setWindowTitle(QStringLiteral("Копирование из образа диска"));
    bar.setLabelText(QStringLiteral("Файл %1 копируется из образа диска...").arg(discPath));
    bar.setCancelButton(nullptr);
    bar.setRange(0, 100);
    bar.setMinimumDuration(0);
    bar.setWindowModality(Qt::NonModal);
    bar.show();
    // Paints the window before the copy occupies this thread; user input is held back, so no click
    // starts other work meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return copies.localFile(disc, discPath, [&bar](qint64 done, qint64 total) {
        // Multiplied before dividing, in 64 bits: 3 of 8 MiB gives 37. A total of zero counts as
        // finished.
        bar.setValue(total > 0 ? int(done * 100 / total) : 100);
        // QProgressDialog handles events in setValue only when modal, so it is done here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace kraeved
