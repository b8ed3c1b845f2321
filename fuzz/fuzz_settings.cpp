// libFuzzer target: the settings file (the disc's INI\KRAEVED.INI and the user's copy) as the
// program reads it: its lines, its version check, every value line as a number, with and
// without the disc's defaults behind a short file, and a value changed and written back.

#include "fuzz/fuzzcheck.h"
#include "platform/files/textfile.h"
#include "settings/settingsfile.h"

using namespace kraeved;
using fuzz::check;
using fuzz::tolerate;

namespace {

// Every value line the program reads (the odd ones), and one before and after them.
void readAll(const SettingsFile &s)
{
    (void)s.isCompatible();
    for (int line = -1; line <= SettingsFile::LineCount; line += 2) {
        (void)s.text(line);
        (void)s.fallbackInteger(line, 0);
        tolerate([&] { (void)s.integer(line); });
        tolerate([&] { (void)s.wideInteger(line); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = splitTextLines(fuzz::bytesOf(data, size));
    const SettingsFile alone(lines, QStringLiteral("KRAEVED.INI"));
    readAll(alone);

    // The same file as the disc's defaults behind a user's file cut short.
    SettingsFile shortUser(lines.mid(0, SettingsFile::MinCompatibleLines), QStringLiteral("user"));
    shortUser.setFallback(&alone);
    readAll(shortUser);

    // A value written into a short file keeps every line before it.
    shortUser.setInteger(SettingsFile::Maximise, 1);
    check(shortUser.lineCount() >= SettingsFile::Maximise + 1, "a set line is missing");
    check(shortUser.integer(SettingsFile::Maximise) == 1, "a set value reads back differently");
    for (int line = 0; line < SettingsFile::Maximise; ++line)
        check(shortUser.text(line) == (line < lines.size() ? lines[line] : QString()),
              "setting a value changed another line");
    return 0;
}
