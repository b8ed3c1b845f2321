#pragma once

#include "tools/kraeved-tool/toolcommands.h"

#include <QStringList>

namespace kraeved::tool {

enum class ExportKind { Site, Zim };

// kraeved-tool site DISC OUT and kraeved-tool zim DISC OUT.zim (arguments with the command):
// 0 written, 1 written with files that could not be read (each said, then counted at the
// end), 2 a usage error or an output that could not be written.
int runExport(const QStringList &args, Output &o, ExportKind kind);

} // namespace kraeved::tool
