#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kraeved::web {

class DiscSource;
class SiteSink;

struct ExportOptions {
    bool films = true;      // transcode and include the films
    QString ffmpeg;         // the FFmpeg program; empty: none on this computer
    QString workFolder;     // where films are transcoded (must outlive the sink's finish)
    bool searchPage = true; // the offline search page and its index
};

// The stages of an export, in order, with the steps each has.
struct ExportProgress {
    // A stage begins: its name and how many steps it has.
    std::function<void(const QString &stage, int steps)> stage;
    // One step of the current stage is done.
    std::function<void()> step;
    // A file could not be read or made; the export goes on.
    std::function<void(const QString &message)> problem;
};

struct ExportResult {
    int pages = 0;
    int photos = 0;
    int articles = 0;
    int songs = 0;
    int films = 0;        // films transcoded
    QStringList problems; // every file that could not be read or made
};

// Writes the encyclopedia's pages and files into the sink: the home page, the themes and their
// sections, every photograph with its variants and the "then and now" comparison, the library,
// the About entries, the songs and films, the search page and its index, the style sheet and
// the scripts. `secondDisc` holds the films when the disc lacks them (null: none given).
ExportResult exportSite(const DiscSource &disc, const DiscSource *secondDisc, SiteSink &sink,
                        const ExportOptions &options, const ExportProgress &progress = {});

} // namespace kraeved::web
