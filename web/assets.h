#pragma once

#include <QByteArray>

namespace kraeved::web::assets {

// The style sheet of every page: one column on a phone, wider grids on a screen, nothing wider
// than the window (pictures, tables and long words fit or scroll inside themselves).
QByteArray styleSheet();
// The search page's script: looks the typed words up in the index the export wrote.
QByteArray searchScript();
// The comparison's script: the divider between the old and the new photograph.
QByteArray compareScript();

} // namespace kraeved::web::assets
