#pragma once

#include <QString>
#include <QStringView>

namespace kraeved {

// The discs the user chose, remembered in the system folder (the file DISCS.TXT, UTF-8, one
// "key<TAB>path" per line) so that the next start finds them again.

// The disc a file chosen in the open dialog names: an image file as it is; the disc's own
// information base (INI\KRAEVED.INF, any letter case) names the disc folder it lies in; a folder
// as it is. Empty for nothing that exists.
QString discOfChoice(const QString &chosen);

// The disc opened last (a folder or an image), or empty when none was remembered or it is gone.
QString rememberedDisc(const QString &systemDir);
void rememberDisc(const QString &systemDir, const QString &disc);
// The disc opened last is no longer remembered.
void forgetDisc(const QString &systemDir);

// The second disc (the films') chosen for a first disc, or empty; the same first disc gets it
// again at the next start.
QString rememberedSecondDisc(const QString &systemDir, const QString &firstDisc);
void rememberSecondDisc(const QString &systemDir, const QString &firstDisc,
                        const QString &secondDisc);

// The disc beside `first` (a file or folder in the same folder, images first, then folders, each
// by name) that holds the disc file `marker`; empty when there is none.
QString findDiscBeside(const QString &first, QStringView marker);

} // namespace kraeved
