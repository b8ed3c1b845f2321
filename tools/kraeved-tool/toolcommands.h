#pragma once

#include <QStringList>

class QTextStream;

namespace kraeved::tool {

// Exit codes of kraeved-tool.
enum ExitCode { Clean = 0, Findings = 1, UsageError = 2 };

struct Output {
    QTextStream &out;
    QTextStream &err;
    bool terminal = false; // out is a terminal: progress is drawn as a bar
};

// Runs kraeved-tool with its arguments (without the program name) and returns the exit code:
// 0 done and clean, 1 findings (validate) or a section that could not be done (index, thumbs),
// 2 a usage error or a disc that cannot be read. Needs a QGuiApplication (descriptions are laid
// out as rich text).
int run(const QStringList &args, Output &output);

// The --help text.
QString usage();

} // namespace kraeved::tool
