/*
 * Turns RTF bytes, or plain Windows-1251 text, into a QTextDocument or into the plain text of such
 * a document. The functions at the end choose by the first bytes; for RTF, Reader walks the data
 * once and keeps one State per open group on a stack. Control words change the State, text
 * collects in the open paragraph as runs that point at shared formats, and finished paragraphs are
 * written out or wait in cells and rows until the table ends. Bytes queued for a double-byte code
 * page must be flushed before the paragraph closes, and finish() must follow parse() to deliver
 * the last paragraph.
 */
#include "platform/rtf/rtfreader.h"

#include "platform/files/cp1251.h"
#include "platform/files/discfile.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/rtf/codepages.h"
#include "platform/rtf/rtfformat.h"

#include <QHash>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kraeved {
namespace {

using rtf::CodePage;

// Groups deeper than this share the state of the deepest one; damaged files nest thousands deep.
constexpr int kMaxDepth = 1024;
// Numeric parameters are clamped here, so no arithmetic on them can overflow.
constexpr int kMaxParam = 100000000;
// Control words longer than this are cut (the RTF format allows 32 letters).
constexpr int kMaxWord = 32;
// Cells of one table row beyond this are joined into the last cell.
constexpr int kMaxColumns = 64;
// Distinct character formats of one document; beyond, text keeps the format before.
constexpr size_t kMaxFormats = 100000;
// Decoded pictures of one document, in bytes; beyond, pictures are left out.
constexpr qsizetype kMaxPictureBytes = qsizetype(512) * 1024 * 1024;
// At most this many digits of a \bin count or a parameter are read.
constexpr int kMaxDigits = 10;

// Decides what the bytes and words of the current group are used for. It is part of State, so a
// nested group starts with its parent's destination and closing the group brings the parent's
// back.
enum class Dest : quint8 {
    Text,       // document text
    Skip,       // ignored destination
    FontTable,  // \fonttbl
    ColorTable, // \colortbl
    Pict,       // \pict picture data
    FieldInst,  // \fldinst field instruction
};

enum class Align : quint8 { Left, Center, Right, Justify };

// Bits of State::flags. The first four also go into FormatKey; Hidden is masked out there, because
// hidden text is dropped while reading instead of being given a format.
enum CharFlag : quint8 {
    Bold = 1,
    Italic = 2,
    Underline = 4,
    Strike = 8,
    Hidden = 16,
};

enum class Vert : quint8 { Normal, Super, Sub };

// Paragraph formatting, put back to these defaults by \pard. Lengths stay in twips until
// blockFormatId() divides them by 15, so an li of 720 becomes a left margin of 48 pixels.
struct ParaState {
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    int itap = 0;                               // table nesting level
    Align align = Align::Left;
    bool intbl = false;
    bool operator==(const ParaState &o) const
    {
        // itap and intbl take no part: they steer where a paragraph goes, not how its block looks,
        // so paragraphs that differ only there share one block format. A new field that changes
        // the block's look must be compared here, or blockFormatId() would hand out the format of
        // another paragraph.
        return li == o.li && ri == o.ri && fi == o.fi && sb == o.sb && sa == o.sa &&
               align == o.align;
    }
};

// What an opening brace saves and the closing one restores. pushGroup() copies the whole struct,
// so it holds numbers and indices rather than strings. The tables and the open paragraph live in
// Reader instead and run on across groups.
struct State {
    const CodePage *cp = nullptr; // null: symbol font
    bool symbolPua = false;       // symbol font other than Symbol: bytes to U+F0xx
    int font = -1;                // index into the reader's fonts
    int fs = 24;                  // half-points
    quint32 fg = 0, bg = 0;       // 0: none, else 0xFFRRGGBB
    int link = 0;                 // 0: none, else index + 1 into links
    int field = -1;               // field whose group this is
    int uc = 1;
    ParaState para;
    quint8 flags = 0;
    Vert vert = Vert::Normal;
    Dest dest = Dest::Text;
    Dest uprDest = Dest::Text; // destination a \ud restores inside \upr
    bool inUpr = false;
    bool star = false;      // \* seen as the first token of this group
    bool fresh = true;      // nothing but \* read in this group yet
    bool nestedRow = false; // inside \nesttableprops: row definitions of a nested table
    bool listText = false;  // inside \pntext or \listtext: the number or bullet of a list item
};

// The properties that decide a character format. Family and link are indices into the reader's
// lists, so comparing two keys needs no string comparison; currentFormat() uses that to find an
// existing format again.
struct FormatKey {
    int family = -1;
    int fs = 24;
    quint32 fg = 0, bg = 0;
    int link = 0;
    quint8 flags = 0;
    Vert vert = Vert::Normal;
    bool operator==(const FormatKey &o) const
    {
        return family == o.family && fs == o.fs && fg == o.fg && bg == o.bg && link == o.link &&
               flags == o.flags && vert == o.vert;
    }
    bool operator!=(const FormatKey &o) const { return !(*this == o); }
};

struct FormatKeyHash {
    size_t operator()(const FormatKey &k) const noexcept
    {
        // Reads the same seven fields as operator==, so equal keys hash alike. A field added to
        // the key must go into the comparison; leaving it out here would only cause more
        // collisions. A family of -1 wraps to a large unsigned number, which is well defined.
        size_t h = size_t(k.family) * 0x9E3779B97F4A7C15ull;
        h ^= size_t(k.fs) + 0x7F4A7C15 + (h << 6) + (h >> 2);
        h ^= size_t(k.fg) * 31 + size_t(k.bg) * 131 + size_t(k.link) * 1031;
        h ^= size_t(k.flags) << 3 ^ size_t(k.vert) << 11;
        return h;
    }
};

struct ParaStateHash {
    size_t operator()(const ParaState &p) const noexcept
    {
        // Uses the fields that ParaState::operator== compares and no others: hashing itap or intbl
        // would give equal states different hashes, and the lookup could then miss them. Negative
        // indents wrap in unsigned arithmetic.
        return size_t(p.li) * 31 + size_t(p.ri) * 1009 + size_t(p.fi) * 9176 +
               size_t(p.sb) * 65537 + size_t(p.sa) * 7 + size_t(p.align);
    }
};

// One entry of the font table. It is filled while the entry is read, and its family and symbol
// flags are settled in finishFontEntry().
struct Font {
    int number = 0;
    int charset = -2; // -2: not given
    int codePage = 0; // \cpg, 0: not given
    QByteArray nameBytes;
    int family = -1;          // index into families
    bool symbol = false;      // draws its own encoding (\fcharset2)
    bool adobeSymbol = false; // ... and it is the Symbol font, whose encoding is known
};

// A stretch of a paragraph's text in one format. The start is not stored: it is the end of the run
// before, or 0. With ends 5 and 9 the second run covers the characters 5 to 8.
struct Run {
    int end;
    int format;
};

// A paragraph read but not yet written out. Formats are indices into m_formats and m_blocks, which
// stay valid because those lists only grow.
struct Para {
    std::u16string text;
    std::vector<Run> runs;
    int block = 0;
    int markFormat = -1; // format of the paragraph mark
};

struct Cell {
    std::vector<Para> paras;
};

// A table row waiting for its table to end, since the number of columns is known only when the
// last row has been read.
struct Row {
    std::vector<Cell> cells;
    // Right edges of the cells in twips, measured from the same origin as left; a column's width
    // is the difference between neighbouring edges.
    std::vector<int> cellx;
    int left = 0;
};

// clang-format off
enum class Kw : quint8 {
    // The kind given to words missing from the table. Such words are ignored, but after a \* that
    // opens a group they make the reader skip that group.
    Unknown,
    // destinations
    FontTbl, ColorTbl, SkipDest, Field, FldInst, FldRslt, Pict, ShpPict, Result, Upr, Ud,
    TextDest, Footnote, NestTableProps, Itap,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Bin, Rtf,
    // font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // character formatting
    Plain, Fs, B, I, Ul, UlNone, Strike, Cf, Cb, Highlight, Super, Sub, NoSuperSub, Up, Dn, V,
    // paragraph formatting
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Intbl,
    // breaks and special characters
    Par, Line, Tab, Page, Sect, Cell, Row, NestCell, NestRow, Trowd, Cellx, Trleft,
    Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote, Rquote, Ldblquote, Rdblquote,
    Zwj, Zwnj, Chftn,
    // pictures
    PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
    Count, // not a word: the number of kinds
};
// clang-format on

// The control words that stand for one character, and the character; 0 for the other words.
constexpr std::array<char16_t, size_t(Kw::Count)> kSpecialChars = [] {
    // Value-initialised, so words not listed below keep 0, which specialCharWord() reads as "not a
    // character".
    std::array<char16_t, size_t(Kw::Count)> t{};
    const std::pair<Kw, char16_t> chars[] = {
        {Kw::Line, 0x2028},    {Kw::Tab, u'\t'},        {Kw::Emdash, 0x2014},
        {Kw::Endash, 0x2013},  {Kw::Emspace, 0x2003},   {Kw::Enspace, 0x2002},
        {Kw::Qmspace, 0x2005}, {Kw::Bullet, 0x2022},    {Kw::Lquote, 0x2018},
        {Kw::Rquote, 0x2019},  {Kw::Ldblquote, 0x201C}, {Kw::Rdblquote, 0x201D},
        {Kw::Zwj, 0x200D},     {Kw::Zwnj, 0x200C},
    };
    for (const auto &[kw, c] : chars)
        t[size_t(kw)] = c;
    return t;
}();

const std::unordered_map<std::string_view, Kw> &keywords()
{
    // Built once, at the first call. The keys are views of string literals, which live as long as
    // the program. emplace() keeps the first entry for a word, so the skipped words added last
    // cannot replace one that has a meaning above. Lookup heeds letter case.
    static const std::unordered_map<std::string_view, Kw> table = [] {
        std::unordered_map<std::string_view, Kw> t;
        // clang-format off
        const std::pair<const char *, Kw> entries[] = {
            {"fonttbl", Kw::FontTbl}, {"colortbl", Kw::ColorTbl}, {"field", Kw::Field},
            {"fldinst", Kw::FldInst}, {"fldrslt", Kw::FldRslt}, {"pict", Kw::Pict},
            {"shppict", Kw::ShpPict}, {"result", Kw::Result}, {"upr", Kw::Upr}, {"ud", Kw::Ud},
            {"pntext", Kw::TextDest}, {"listtext", Kw::TextDest}, {"footnote", Kw::Footnote},
            {"nesttableprops", Kw::NestTableProps}, {"itap", Kw::Itap}, {"ansi", Kw::Ansi},
            {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca}, {"ansicpg", Kw::AnsiCpg},
            {"deff", Kw::Deff}, {"uc", Kw::Uc}, {"u", Kw::U}, {"bin", Kw::Bin}, {"rtf", Kw::Rtf},
            {"f", Kw::F}, {"fcharset", Kw::FCharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red},
            {"green", Kw::Green}, {"blue", Kw::Blue}, {"plain", Kw::Plain}, {"fs", Kw::Fs},
            {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul}, {"uld", Kw::Ul}, {"uldash", Kw::Ul},
            {"uldashd", Kw::Ul}, {"uldashdd", Kw::Ul}, {"uldb", Kw::Ul}, {"ulth", Kw::Ul},
            {"ulw", Kw::Ul}, {"ulwave", Kw::Ul}, {"ulhwave", Kw::Ul}, {"ululdbwave", Kw::Ul},
            {"ulthd", Kw::Ul}, {"ulthdash", Kw::Ul}, {"ulldash", Kw::Ul}, {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike}, {"striked", Kw::Strike}, {"cf", Kw::Cf}, {"cb", Kw::Cb},
            {"chcbpat", Kw::Cb}, {"highlight", Kw::Highlight}, {"super", Kw::Super},
            {"sub", Kw::Sub}, {"nosupersub", Kw::NoSuperSub}, {"up", Kw::Up}, {"dn", Kw::Dn},
            {"v", Kw::V}, {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr},
            {"qj", Kw::Qj}, {"qd", Kw::Qj}, {"li", Kw::Li}, {"lin", Kw::Li}, {"ri", Kw::Ri},
            {"rin", Kw::Ri}, {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"intbl", Kw::Intbl},
            {"par", Kw::Par}, {"line", Kw::Line}, {"lbr", Kw::Line}, {"tab", Kw::Tab},
            {"page", Kw::Page}, {"sect", Kw::Sect}, {"cell", Kw::Cell}, {"row", Kw::Row},
            {"nestcell", Kw::NestCell}, {"nestrow", Kw::NestRow}, {"trowd", Kw::Trowd},
            {"cellx", Kw::Cellx}, {"trleft", Kw::Trleft}, {"emdash", Kw::Emdash},
            {"endash", Kw::Endash}, {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace},
            {"qmspace", Kw::Qmspace}, {"bullet", Kw::Bullet}, {"lquote", Kw::Lquote},
            {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote}, {"rdblquote", Kw::Rdblquote},
            {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"chftn", Kw::Chftn}, {"pngblip", Kw::PngBlip},
            {"jpegblip", Kw::JpegBlip}, {"emfblip", Kw::OtherBlip}, {"wmetafile", Kw::OtherBlip},
            {"macpict", Kw::OtherBlip}, {"dibitmap", Kw::OtherBlip}, {"wbitmap", Kw::OtherBlip},
            {"pmmetafile", Kw::OtherBlip}, {"picw", Kw::PicW}, {"pich", Kw::PicH},
            {"picwgoal", Kw::PicWGoal}, {"pichgoal", Kw::PicHGoal}, {"picscalex", Kw::PicScaleX},
            {"picscaley", Kw::PicScaleY},
        };
        // clang-format on
        for (const auto &e : entries)
            t.emplace(e.first, e.second);
        // Destinations whose content is never document text.
        // clang-format off
        const char *skipped[] = {
            "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
            "footerr", "footerf", "annotation", "atnid", "atnauthor", "atnref", "atrfstart",
            "atrfend", "atndate", "atnicn", "atnparent", "comment", "pn", "pntxta", "pntxtb",
            "listtable", "listoverridetable", "revtbl", "rsidtbl", "xe", "tc", "tcn", "txe",
            "bkmkstart", "bkmkend", "nonshppict", "shpinst", "shprslt", "objdata", "objclass",
            "objname", "objalias", "objsect", "objtime", "fldtype", "formfield", "datafield",
            "generator", "template", "themedata", "colorschememapping", "datastore",
            "latentstyles", "xmlnstbl", "docvar", "pgdsctbl", "nonesttables", "ftnsep", "ftnsepc",
            "aftnsep", "aftnsepc", "ftncn", "aftncn", "private", "blipuid", "picprop", "sp", "sn",
            "sv", "do", "listpicture", "mmathPr", "fchars", "lchars", "userprops", "protusertbl",
            "passwordhash", "wgrffmtfilter", "falt", "panose", "fname", "title", "subject",
            "author", "operator", "keywords", "doccomm", "company", "category", "manager",
            "hlinkbase", "creatim", "revtim", "printim", "buptim", "bookmark", "file", "filetbl",
            "listname", "leveltext", "levelnumbers", "list", "listlevel", "listoverride", "pgptbl",
            "oldcprops", "oldpprops", "oldsprops", "oldtprops", "mhtmltag", "htmltag",
            "factoidname", "ebcstart", "ebcend", "xform", "svb", "tcelld", "background", "gridtbl",
            "rsid", "mmath", "moMath", "moMathPara", "expandedcolortbl", "fontemb", "fontfile",
            "dptxbxtext", "keycode", "ftnalt", "shptxt",
        };
        // clang-format on
        for (const char *s : skipped)
            t.emplace(s, Kw::SkipDest);
        return t;
    }();
    return table;
}

// Destinations a \* in front of them does not turn into skipped ones.
bool isKnownStarDestination(Kw kw)
{
    // These keep their usual meaning after a \*: {\*\shppict ...} is read like {\shppict ...},
    // while {\*\foo ...} is skipped whole. SkipDest belongs here too because its own handlers then
    // do the skipping.
    switch (kw) {
    case Kw::FldInst:
    case Kw::ShpPict:
    case Kw::Ud:
    case Kw::Upr:
    case Kw::SkipDest:
    case Kw::TextDest:
    case Kw::Pict:
    case Kw::FldRslt:
    case Kw::Result:
    case Kw::NestTableProps:
        return true;
    default:
        return false;
    }
}

// Value of a hex digit, or -1 for other bytes. Callers rely on the sign: combining two values with
// a bitwise or gives a negative number when either of them is -1.
constexpr std::array<signed char, 256> kHexValues = [] {
    std::array<signed char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = -1;
    for (int i = 0; i < 10; ++i)
        t[size_t('0' + i)] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        t[size_t('a' + i)] = static_cast<signed char>(10 + i);
        t[size_t('A' + i)] = static_cast<signed char>(10 + i);
    }
    return t;
}();

// Printable ASCII that is text as it stands (not a backslash or a brace).
constexpr std::array<bool, 256> kPlainAscii = [] {
    // Line ends lie below 0x20 and so stay false, which lets escapeRun() stop at them and leave
    // them to parse().
    std::array<bool, 256> t{};
    for (int i = 0x20; i < 0x80; ++i)
        t[size_t(i)] = i != '\\' && i != '{' && i != '}';
    return t;
}();

inline int hexValue(unsigned char c)
{
    return kHexValues[c];
}

// The letters of a control word run up to the first byte for which this is false, so \b0 is the
// word b followed by the parameter 0.
bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character that must not reach the document as it is: QTextCursor::insertText turns
// these into block or frame boundaries.
char16_t sanitize(char16_t c)
{
    // A result of 0 tells the caller to drop the character. Of the control characters only the tab
    // is text.
    if (c < 0x20)
        return c == '\t' ? c : 0;
    switch (c) {
    // A paragraph separator would start a new block behind the reader's back and upset its own
    // count of blocks, so it is kept as a line break inside the paragraph.
    case 0x2029:
        return 0x2028;
    case 0xFDD0:
    case 0xFDD1:
    case 0xFFFC:
    case 0xFEFF:
        return 0;
    default:
        return c;
    }
}

// Reads one piece of RTF, once: construct it, then call run(). Both modes share the tokenizer, the
// tables and the paragraph collection, and part only where a paragraph, a table or a picture is
// delivered. The bytes are not copied, so they must outlive the reader.
class Reader {
public:
    // The document must be empty: m_blockAvailable starts as true, so the first paragraph goes
    // into the block that an empty document already has.
    Reader(QByteArrayView data, QTextDocument &doc)
        : m_p(reinterpret_cast<const unsigned char *>(data.data())), m_end(m_p + data.size()),
          m_doc(&doc), m_cursor(&doc)
    {
        init();
    }

    // Reads into plain text only: no document is built and pictures are not decoded. The text
    // is what documentPlainText gives for the document the other constructor builds.
    Reader(QByteArrayView data, QString &plain)
        : m_p(reinterpret_cast<const unsigned char *>(data.data())), m_end(m_p + data.size()),
          m_plain(&plain)
    {
        init();
    }

    // Code page 1252 holds until the data names another one or a font brings its own. m_state.cp
    // has to be set before parsing, because a null one means a symbol font.
    void init()
    {
        m_stack.reserve(64);
        m_state.cp = CodePage::get(1252);
        m_docCodePage = 1252;
        m_para.text.reserve(1024);
    }

    void run()
    {
        // The plain mode has no document behind m_cursor, so it must stay clear of the edit block
        // below.
        if (m_plain) {
            parse();
            finish();
            return;
        }
        // One edit block: the document's layout and its listeners hear of the change once.
        m_cursor.beginEditBlock();
        parse();
        finish();
        m_cursor.endEditBlock();
    }

private:
    // ---- tokenizer -------------------------------------------------------------------------

    void parse()
    {
        // One byte decides who handles what follows. Each branch consumes at least that byte, so
        // damaged input cannot stall the loop; when the data stops with groups still open,
        // finish() delivers what has been read.
        while (m_p < m_end) {
            const unsigned char c = *m_p;
            if (c == '\\') {
                ++m_p;
                control();
            } else if (c == '{') {
                ++m_p;
                pushGroup();
            } else if (c == '}') {
                ++m_p;
                if (!popGroup())
                    return; // the document group is closed: the document ends here
            } else if (c == '\r' || c == '\n') {
                // A bare line end in the file is layout of the source, not text; paragraphs come
                // from \par and its relatives.
                ++m_p;
            } else {
                bytes();
            }
        }
    }

    // Saves the state for the matching brace. The new group inherits the whole of it apart from
    // star and fresh, which describe the beginning of a group.
    void pushGroup()
    {
        flushBytes();
        m_ucSkip = 0;
        ++m_depth;
        // Too deep: the brace is only counted, and popGroup() takes as many closing braces off
        // m_overflow before it touches the stack again. With 1030 open groups the last 6 run on
        // the state of the 1024th.
        if (int(m_stack.size()) >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
        m_state.star = false;
        m_state.fresh = true;
    }

    // False when the outermost group has just closed.
    bool popGroup()
    {
        // Queued bytes belong to the closing group. Decoded after the state is restored, they
        // would take on the format of the outer group.
        flushBytes();
        m_ucSkip = 0;
        if (m_depth == 0)
            return true; // a stray closing brace before the document group: ignore it
        --m_depth;
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        if (m_stack.empty())
            return true;
        // Kept because the checks below compare the destination that ends with the one that
        // returns.
        const State closing = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        // Runs when the picture's own group ends, not when a group nested in it does. The outer
        // state is already back, so the picture is judged by the destination and the hidden flag
        // of the text around it.
        if (closing.dest == Dest::Pict && m_state.dest != Dest::Pict)
            finishPicture();
        // Completes an entry that lacks its closing semicolon. Between the entries' own groups the
        // destination stays FontTable, so this waits for the end of the whole table.
        if (closing.dest == Dest::FontTable && m_state.dest != Dest::FontTable)
            finishFontEntry();
        // The restored state may ask for another format; currentFormat() compares the keys and
        // keeps the present one if nothing has changed.
        m_formatDirty = true;
        return m_depth > 0;
    }

    // Handles what follows a backslash: an escape, a one-character symbol, or a word with an
    // optional number and one optional blank. m_p stands behind the backslash.
    void control()
    {
        if (m_p >= m_end)
            return;
        const unsigned char c = *m_p;
        // Tried first because files in single-byte code pages can write nearly each letter of
        // their text this way. On false nothing has been consumed and symbol() handles the escape.
        if (c == '\'' && escapeRun())
            return;
        if (!isLetter(c)) {
            ++m_p;
            // A \* leaves the group fresh, so that symbol() can still see it as the group's
            // opening token.
            if (c != '*')
                m_state.fresh = false;
            symbol(c);
            return;
        }
        m_state.fresh = false;
        const unsigned char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        // The loop above has passed over the full word even when the view is cut, so the surplus
        // letters do not turn up as text.
        const std::string_view word(reinterpret_cast<const char *>(start),
                                    size_t(std::min<qsizetype>(m_p - start, kMaxWord)));
        bool hasParam = false;
        bool negative = false;
        long long value = 0;
        // The minus sign belongs to the number only in front of a digit: \li-360 has the parameter
        // -360, while \b-x is the word b followed by the text "-x".
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && m_p[1] >= '0' && m_p[1] <= '9') {
            negative = true;
            ++m_p;
        }
        int digits = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            // Further digits are consumed but not added. At most 12 count, so the value stays
            // below 10 to the 12th and cannot overflow before it is clamped.
            if (digits < kMaxDigits + 2)
                value = value * 10 + (*m_p - '0');
            ++digits;
            ++m_p;
            hasParam = true;
        }
        // One blank after a control word is its delimiter and no text; a second blank is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        if (value > kMaxParam)
            value = kMaxParam;
        const int param = int(negative ? -value : value);
        keyword(word, hasParam, param, negative ? -value : value);
    }

    // The common case of text in a single-byte code page: a run of \'xx escapes, perhaps with
    // plain characters between them, decoded straight into the paragraph. m_p is at the quote
    // after a backslash. Returns false (consuming nothing) when the slow path must handle it.
    bool escapeRun()
    {
        const CodePage *cp = m_state.cp;
        if (m_state.dest != Dest::Text || !cp || cp->isDoubleByte() || m_ucSkip > 0 ||
            (m_state.flags & Hidden) || m_end - m_p < 3)
            return false;
        const char16_t *table = cp->table();
        const unsigned char *p = m_p; // at the quote
        if (hexValue(p[1]) < 0 || hexValue(p[2]) < 0)
            return false;
        // Plain characters stop at 500, so there is still room for the character of an escape
        // without a further test.
        char16_t buf[512];
        int n = 0;
        for (;;) {
            const char16_t ch = table[hexValue(p[1]) << 4 | hexValue(p[2])];
            buf[n] = ch;
            // Advances only past characters worth keeping; a control character stays at buf[n] and
            // is overwritten by the next one.
            n += ch >= 0x20 || ch == '\t';
            p += 3;
            // plain characters up to the next escape
            while (p < m_end && n < 500 && kPlainAscii[*p])
                buf[n++] = *p++;
            // Going on takes four more bytes: backslash, quote and two hex digits. A damaged
            // escape ends the run here, with p still at its backslash, so control() sees it from
            // the beginning.
            if (n >= 500 || m_end - p < 4 || p[0] != '\\' || p[1] != '\'' ||
                (hexValue(p[2]) | hexValue(p[3])) < 0)
                break;
            ++p; // at the next quote
        }
        // control() returns right after this function, so the group's fresh mark has to be cleared
        // here.
        m_state.fresh = false;
        // Nothing has been consumed until this point; the early returns above depend on that.
        m_p = p;
        appendText(buf, n);
        return true;
    }

    void symbol(unsigned char c)
    {
        switch (c) {
        case '\'': {
            // Two characters follow, whatever they are; a damaged escape stands for nothing
            // (but still counts as the one character a \uN skips).
            int hi = -1, lo = -1;
            // A brace, backslash or line end is left in place even where a digit is due. In \'4}
            // the brace still closes its group, and the escape itself gives no character.
            if (m_p < m_end && !isSpecial(*m_p))
                hi = hexValue(*m_p++);
            if (m_p < m_end && !isSpecial(*m_p))
                lo = hexValue(*m_p++);
            // Both digits are present, for example \'c0 is 12 * 16 + 0 = 192. What the byte means
            // is left to the current destination.
            if (hi >= 0 && lo >= 0)
                escapedByte(static_cast<unsigned char>(hi * 16 + lo));
            else if (m_ucSkip > 0 && m_state.dest == Dest::Text)
                --m_ucSkip;
            return;
        }
        case '\\':
        case '{':
        case '}':
            literalByte(c);
            return;
        case '~':
            specialChar(0x00A0);
            return;
        case '-':
            specialChar(0x00AD);
            return;
        case '_':
            specialChar(0x2011);
            return;
        case '*':
            // Only a \* that opens its group marks a destination; elsewhere it means nothing.
            m_state.star = m_state.fresh;
            return;
        case '\r':
        case '\n':
            endParagraph(Break::Par);
            return;
        case '\t':
            specialChar('\t');
            return;
        default:
            return; // \: \| and unknown symbols
        }
    }

    // Plain bytes outside control words.
    void bytes()
    {
        // Ordinary content ends the beginning of the group, so a \* after it no longer marks a
        // destination.
        m_state.fresh = false;
        switch (m_state.dest) {
        case Dest::Text:
            textBytes();
            return;
        case Dest::Pict:
            hexBytes();
            return;
        case Dest::Skip:
            skipBytes();
            return;
        default:
            break;
        }
        // font table, colour table, field instruction: one byte at a time
        const unsigned char c = *m_p++;
        // The numbers of a colour come as control words; of the plain bytes only the semicolon
        // counts, which closes the entry.
        if (m_state.dest == Dest::ColorTable) {
            if (c == ';')
                finishColor();
            return;
        }
        if (m_state.dest == Dest::FontTable) {
            if (m_ucSkip > 0)
                --m_ucSkip;
            else if (c == ';')
                finishFontEntry();
            else if (m_fontOpen && m_fontName.size() < 256)
                m_fontName.append(char(c));
            return;
        }
        if (m_state.dest == Dest::FieldInst && m_state.field >= 0) {
            // The bytes are stored undecoded; hyperlinkTarget() decodes them when the field's
            // result begins.
            QByteArray &inst = m_fields[m_state.field];
            if (inst.size() < 2048)
                inst.append(char(c));
        }
    }

    // The bytes at which a stretch of plain data stops, because parse() must look at them.
    static bool isSpecial(unsigned char c)
    {
        return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
    }

    void skipBytes()
    {
        while (m_p < m_end && !isSpecial(*m_p))
            ++m_p;
    }

    void hexBytes()
    {
        // A pair of digits may be split by a line end, which ends this call. The first digit waits
        // in m_nibble for the next call, so 4 at the end of one line and f at the start of the
        // next still give 0x4F. Characters that are no hex digits are passed over.
        const unsigned char *p = m_p;
        while (p < m_end && !isSpecial(*p)) {
            const int v = hexValue(*p++);
            if (v < 0)
                continue;
            if (m_nibble < 0) {
                m_nibble = v;
            } else {
                m_pict.data.append(char(m_nibble * 16 + v));
                m_nibble = -1;
            }
        }
        m_p = p;
    }

    void textBytes()
    {
        while (m_ucSkip > 0 && m_p < m_end && !isSpecial(*m_p)) {
            ++m_p;
            --m_ucSkip;
        }
        const unsigned char *start = m_p;
        while (m_p < m_end && !isSpecial(*m_p))
            ++m_p;
        // Hidden text has been consumed by now and simply leaves nothing behind.
        if (m_p == start || (m_state.flags & Hidden))
            return;
        const CodePage *cp = m_state.cp;
        if (cp && cp->isDoubleByte()) {
            // A character may be split between this stretch and an escape beside it, so the bytes
            // wait for the whole sequence instead of being decoded piecemeal.
            queueBytes(QByteArrayView(start, m_p - start), cp);
            return;
        }
        // Decoded in pieces of at most 512 bytes. One byte gives at most one character here, so
        // the buffer cannot overflow.
        char16_t buf[512];
        while (start < m_p) {
            const qsizetype n = std::min<qsizetype>(m_p - start, 512);
            qsizetype k = 0;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned char b = start[i];
                // ASCII bytes stand for themselves in a code page. Without a code page the font is
                // a symbol font and the lower half is translated as well.
                char16_t ch = cp ? (b < 0x80 ? char16_t(b) : cp->table()[b]) : symbolChar(b);
                if (ch < 0x20 && ch != '\t')
                    continue;
                buf[k++] = ch;
            }
            appendText(buf, k);
            start += n;
        }
    }

    // A byte of text in a symbol font.
    char16_t symbolChar(unsigned char b) const
    {
        // Left as a control character, which both callers then drop unless it is a tab.
        if (b < 0x20)
            return b;
        // For example the byte 0xA7 becomes U+F0A7 in a symbol font other than Symbol. In the
        // number or bullet of a list item appendText() then shows it as U+2022.
        return m_state.symbolPua ? char16_t(0xF000 + b) : rtf::symbolFontChar(b);
    }

    // A byte given as \'xx.
    void escapedByte(unsigned char b)
    {
        switch (m_state.dest) {
        case Dest::Text:
            if (m_ucSkip > 0) {
                --m_ucSkip;
                return;
            }
            if (m_state.flags & Hidden)
                return;
            if (!m_state.cp) {
                appendChar(symbolChar(b));
            } else if (m_state.cp->isDoubleByte()) {
                const char ch = char(b);
                // The view points at a local variable; that is enough, as queueBytes() appends a
                // copy to m_pending.
                queueBytes(QByteArrayView(&ch, 1), m_state.cp);
            } else {
                appendChar(m_state.cp->table()[b]);
            }
            return;
        case Dest::FontTable:
            if (m_ucSkip > 0)
                --m_ucSkip;
            else if (m_fontOpen && m_fontName.size() < 256)
                m_fontName.append(char(b));
            return;
        case Dest::FieldInst:
            if (m_state.field >= 0 && m_fields[m_state.field].size() < 2048)
                m_fields[m_state.field].append(char(b));
            return;
        default:
            return;
        }
    }

    // \\ \{ \} : the character itself.
    void literalByte(unsigned char c)
    {
        if (m_state.dest == Dest::Text) {
            if (m_ucSkip > 0) {
                --m_ucSkip;
                return;
            }
            if (!(m_state.flags & Hidden))
                appendChar(c);
        } else if (m_state.dest == Dest::FieldInst && m_state.field >= 0) {
            m_fields[m_state.field].append(char(c));
        } else if (m_state.dest == Dest::FontTable && m_fontOpen) {
            m_fontName.append(char(c));
        }
    }

    void specialChar(char16_t c)
    {
        if (m_state.dest != Dest::Text || (m_state.flags & Hidden))
            return;
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        // appendChar() first decodes the queued bytes, so the character lands behind the text that
        // precedes it.
        appendChar(c);
    }

    // ---- control words ---------------------------------------------------------------------

    // One control word. Inside the font table, the colour table, a picture or a field
    // instruction the destination reads it; in the text each group of words has its handler.
    void keyword(std::string_view word, bool hasParam, int param, long long rawParam)
    {
        const auto &table = keywords();
        const auto it = table.find(word);
        const Kw kw = it == table.end() ? Kw::Unknown : it->second;
        if (!starAllows(kw))
            return;
        // Comes before the test for skipped groups, because raw binary data may contain braces and
        // backslashes. Stepping over it keeps the group structure intact even where the content is
        // unwanted.
        if (kw == Kw::Bin) {
            binary(hasParam ? rawParam : 0);
            return;
        }
        if (kw == Kw::Ud) {
            if (m_state.inUpr)
                m_state.dest = m_state.uprDest;
            return;
        }
        if (m_state.dest == Dest::Skip || kw == Kw::Unknown)
            return;
        // The font table, the colour table, a picture and a field instruction swallow their words
        // here, so behind this point the destination is Text.
        if (innerDestinationWord(kw, hasParam, param))
            return;
        // The handlers are asked in turn and the first that knows the word ends the search. What
        // they all decline is left for the words that stand for a character.
        if (destinationWord(kw) || documentWord(kw, hasParam, param) ||
            characterWord(kw, hasParam, param) || paragraphWord(kw, hasParam, param) ||
            tableWord(kw, param))
            return;
        specialCharWord(kw);
    }

    // A \* as the group's first token skips the group unless the destination is one the
    // reader knows. Returns false when the word is to be ignored.
    bool starAllows(Kw kw)
    {
        if (!m_state.star)
            return true;
        // Used up by the first word after it, whatever that is; later words of the group are read
        // normally.
        m_state.star = false;
        if (isKnownStarDestination(kw))
            return true;
        // Holds for the rest of the group and the groups in it, since they inherit the
        // destination.
        m_state.dest = Dest::Skip;
        return false;
    }

    // Words read by the destination the group is in, when that is not the text.
    bool innerDestinationWord(Kw kw, bool hasParam, int param)
    {
        switch (m_state.dest) {
        case Dest::FontTable:
            fontTableWord(kw, hasParam, param);
            return true;
        case Dest::ColorTable:
            colorTableWord(kw, param);
            return true;
        case Dest::Pict:
            pictWord(kw, param);
            return true;
        case Dest::FieldInst:
            // The visible text may begin while the instruction's destination is still in force;
            // the other words in an instruction are switches for layout and are dropped.
            if (kw == Kw::FldRslt)
                fieldResult();
            return true;
        default:
            return false;
        }
    }

    // ---- destinations and fields ----

    bool destinationWord(Kw kw)
    {
        State &s = m_state;
        switch (kw) {
        case Kw::FontTbl:
            s.dest = Dest::FontTable;
            // The entries have to open themselves with \f; bytes ahead of the first one are no
            // part of a name.
            m_fontOpen = false;
            return true;
        case Kw::ColorTbl:
            openColorTable();
            return true;
        case Kw::SkipDest:
        case Kw::Footnote:
            s.dest = Dest::Skip;
            return true;
        case Kw::Field:
            openField();
            return true;
        case Kw::FldInst:
            // An instruction outside a \field group has no place to be stored, so it is skipped
            // instead of showing up as text.
            s.dest = s.field >= 0 ? Dest::FieldInst : Dest::Skip;
            return true;
        case Kw::FldRslt:
            fieldResult();
            return true;
        case Kw::Pict:
            openPicture();
            return true;
        case Kw::TextDest:
            // The destination stays as it is: the ready-made number or bullet is read as text. The
            // mark only lets appendText() replace private-use characters.
            s.listText = true;
            return true;
        case Kw::ShpPict:
        // These wrap content that is read like the text around them, so nothing changes but the
        // word counts as handled.
        case Kw::Result:
        case Kw::Rtf:
            return true;
        case Kw::Upr:
            s.uprDest = s.dest;
            s.inUpr = true;
            s.dest = Dest::Skip;
            return true;
        default:
            return false;
        }
    }

    // A new table replaces the former one. Text read earlier is not affected, because \cf and \cb
    // store the colour itself in the state and not its index.
    void openColorTable()
    {
        m_state.dest = Dest::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
    }

    void openField()
    {
        if (m_fields.size() >= 10000)
            return;
        // The index goes into the state, so the groups of the instruction and of the result, which
        // are nested side by side, find the same entry.
        m_fields.push_back(QByteArray());
        m_state.field = int(m_fields.size()) - 1;
    }

    void openPicture()
    {
        // Text queued before the picture has to be in the paragraph first, or the picture would
        // come ahead of it.
        flushBytes();
        m_state.dest = Dest::Pict;
        m_pict = Picture();
        // A digit left over from an earlier picture must not pair up with the first digit of this
        // one.
        m_nibble = -1;
    }

    // ---- the document's code page and Unicode characters ----

    bool documentWord(Kw kw, bool hasParam, int param)
    {
        switch (kw) {
        case Kw::Ansi:
            setDocCodePage(1252);
            return true;
        case Kw::Mac:
            setDocCodePage(10000);
            return true;
        case Kw::Pc:
            setDocCodePage(437);
            return true;
        case Kw::Pca:
            setDocCodePage(850);
            return true;
        case Kw::AnsiCpg:
            if (hasParam && param > 0)
                setDocCodePage(param);
            return true;
        case Kw::Deff:
            m_deff = param;
            return true;
        case Kw::Uc:
            // Part of the state, so the count returns to its former value when the group closes.
            m_state.uc = std::clamp(param, 0, 10);
            return true;
        case Kw::U:
            unicodeChar(param);
            return true;
        default:
            return false;
        }
    }

    // \uN: the character, then the next \uc bytes (its stand-in) are skipped.
    void unicodeChar(int param)
    {
        flushBytes();
        const int v = param < 0 ? param + 65536 : param;
        if (v >= 0 && v <= 0xFFFF && m_state.dest == Dest::Text && !(m_state.flags & Hidden)) {
            m_ucSkip = 0;
            appendChar(char16_t(v));
        }
        m_ucSkip = m_state.uc;
    }

    // ---- character formatting ----

    bool characterWord(Kw kw, bool hasParam, int param)
    {
        // A toggle without a number switches on, and 0 switches off: \b and \b1 start bold text,
        // \b0 ends it.
        const bool on = !hasParam || param != 0;
        switch (kw) {
        case Kw::F:
            setFont(param);
            return true;
        case Kw::Plain:
            resetCharState();
            return true;
        case Kw::Fs:
            // Half-points: \fs28 is 14 point, and a missing number gives 24, which is 12 point.
            // The clamp keeps the size between 1 and 1638 point.
            m_state.fs = hasParam ? std::clamp(param, 2, 3276) : 24;
            m_formatDirty = true;
            return true;
        case Kw::B:
            setFlag(Bold, on);
            return true;
        case Kw::I:
            setFlag(Italic, on);
            return true;
        case Kw::Ul:
            setFlag(Underline, on);
            return true;
        case Kw::UlNone:
            setFlag(Underline, false);
            return true;
        case Kw::Strike:
            setFlag(Strike, on);
            return true;
        case Kw::V:
            setFlag(Hidden, on);
            return true;
        case Kw::Cf:
            // Resolved at once against the colour table, which therefore has to come earlier in
            // the data than the text that uses it.
            setColor(m_state.fg, param);
            return true;
        case Kw::Cb:
        case Kw::Highlight:
            setColor(m_state.bg, param);
            return true;
        default:
            return verticalWord(kw, hasParam, param);
        }
    }

    // Superscript and subscript.
    bool verticalWord(Kw kw, bool hasParam, int param)
    {
        // A distance of 0 or less returns to the normal position; a missing one counts as raised.
        const bool raised = hasParam ? param > 0 : true;
        switch (kw) {
        case Kw::Super:
            setVert(Vert::Super);
            return true;
        case Kw::Sub:
            setVert(Vert::Sub);
            return true;
        case Kw::NoSuperSub:
            setVert(Vert::Normal);
            return true;
        case Kw::Up:
            setVert(raised ? Vert::Super : Vert::Normal);
            return true;
        case Kw::Dn:
            setVert(raised ? Vert::Sub : Vert::Normal);
            return true;
        default:
            return false;
        }
    }

    void setColor(quint32 &target, int index)
    {
        target = colorAt(index);
        m_formatDirty = true;
    }

    void setVert(Vert v)
    {
        m_state.vert = v;
        m_formatDirty = true;
    }

    // ---- paragraph formatting and breaks ----

    bool paragraphWord(Kw kw, bool hasParam, int param)
    {
        ParaState &p = m_state.para;
        switch (kw) {
        case Kw::Pard:
            // Clears intbl and itap too, so the paragraph leaves the table unless an \intbl
            // follows.
            p = ParaState();
            return true;
        case Kw::Ql:
            p.align = Align::Left;
            return true;
        case Kw::Qc:
            p.align = Align::Center;
            return true;
        case Kw::Qr:
            p.align = Align::Right;
            return true;
        case Kw::Qj:
            p.align = Align::Justify;
            return true;
        case Kw::Li:
            // 31680 twips are 22 inches, or 2112 pixels. A damaged value is cut to that range, in
            // both directions because indents may be negative.
            p.li = std::clamp(param, -31680, 31680);
            return true;
        case Kw::Ri:
            p.ri = std::clamp(param, -31680, 31680);
            return true;
        case Kw::Fi:
            p.fi = std::clamp(param, -31680, 31680);
            return true;
        case Kw::Sb:
            // Space above and below a paragraph cannot be negative, unlike the indents.
            p.sb = std::clamp(param, 0, 31680);
            return true;
        case Kw::Sa:
            p.sa = std::clamp(param, 0, 31680);
            return true;
        case Kw::Intbl:
            p.intbl = !hasParam || param != 0;
            return true;
        default:
            return paragraphBreakWord(kw);
        }
    }

    // Page and section breaks, and the ends of a nested table's cells and rows, end the
    // paragraph like \par.
    bool paragraphBreakWord(Kw kw)
    {
        switch (kw) {
        case Kw::Par:
        case Kw::Page:
        case Kw::Sect:
        case Kw::NestCell:
        case Kw::NestRow:
            if (m_state.dest == Dest::Text)
                endParagraph(Break::Par);
            return true;
        default:
            return false;
        }
    }

    // ---- tables ----

    bool tableWord(Kw kw, int param)
    {
        State &s = m_state;
        // Row definitions of nested tables are not kept: their cells join the outer cell.
        const bool outerRow = !s.nestedRow && s.para.itap <= 1;
        switch (kw) {
        // \cell ends a paragraph as well as its cell, so even an empty cell brings one paragraph
        // and keeps its place in the row.
        case Kw::Cell:
            if (s.dest == Dest::Text)
                endParagraph(Break::Cell);
            return true;
        case Kw::Row:
            if (s.dest == Dest::Text)
                endRow();
            return true;
        case Kw::NestTableProps:
            // Holds the row definition of a nested table; damaged files put cell text here too.
            s.nestedRow = true;
            return true;
        case Kw::Itap:
            // A level above 1 makes the row words below belong to a nested table; \pard returns
            // the level to 0.
            s.para.itap = std::clamp(param, 0, 1000);
            return true;
        case Kw::Trowd:
            if (outerRow) {
                // Kept outside the state, so the definition survives the closing of its group. A
                // row that brings none of its own is given the one read last.
                m_rowDef.clear();
                m_rowLeft = 0;
            }
            return true;
        case Kw::Cellx:
            // Edges are kept for as many cells as closeCell() allows in a row.
            if (outerRow && m_rowDef.size() < size_t(kMaxColumns))
                m_rowDef.push_back(param);
            return true;
        case Kw::Trleft:
            if (outerRow)
                m_rowLeft = param;
            return true;
        default:
            return false;
        }
    }

    // ---- special characters ----

    void specialCharWord(Kw kw)
    {
        // Nonzero for the words that stand for a character; the rest fall through.
        if (const char16_t c = kSpecialChars[size_t(kw)]) {
            specialChar(c);
            return;
        }
        if (kw == Kw::Chftn && m_state.dest == Dest::Text && !(m_state.flags & Hidden)) {
            // The footnote's number in the text; the footnote itself is skipped.
            const QString n = QString::number(++m_footnotes);
            appendText(reinterpret_cast<const char16_t *>(n.utf16()), n.size());
        }
    }

    // Takes the bytes after \binN as they are. control() has already consumed the one blank behind
    // the number, so m_p is at the first data byte.
    void binary(long long count)
    {
        flushBytes();
        const qsizetype left = m_end - m_p;
        // The count comes from the data and is limited to what is left, so m_p cannot pass m_end.
        // A negative count moves nothing.
        const qsizetype n = count < 0 ? 0 : qsizetype(std::min<long long>(count, left));
        if (m_state.dest == Dest::Pict)
            m_pict.data.append(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
    }

    // ---- font and colour tables ------------------------------------------------------------

    void fontTableWord(Kw kw, bool hasParam, int param)
    {
        switch (kw) {
        case Kw::F:
            // A new \f also closes an entry that was not ended by a semicolon; if none is open
            // this does nothing.
            finishFontEntry();
            m_fontOpen = true;
            m_font = Font();
            m_font.number = param;
            m_fontName.clear();
            m_fontNameText.clear();
            return;
        case Kw::FCharset:
            if (m_fontOpen && hasParam)
                m_font.charset = param;
            return;
        case Kw::Cpg:
            if (m_fontOpen && hasParam)
                m_font.codePage = param;
            return;
        case Kw::U:
            if (m_fontOpen && m_fontNameText.size() < 256) {
                m_fontNameText += fontCodePage()->decode(m_fontName);
                m_fontName.clear();
                m_fontNameText += QChar(char16_t(param < 0 ? param + 65536 : param));
            }
            m_ucSkip = m_state.uc;
            return;
        case Kw::Uc:
            m_state.uc = std::clamp(param, 0, 10);
            return;
        case Kw::SkipDest:
            // Keeps groups such as an alternative name out of the font's own name; closing the
            // group resumes the entry.
            m_state.dest = Dest::Skip;
            return;
        default:
            return;
        }
    }

    // The code page of the font table entry being read (for its name).
    const CodePage *fontCodePage() const
    {
        // The entry's own \cpg wins, then its character set, then the document's code page. For a
        // symbol font no number above 0 results, so its name too is read in the document's code
        // page.
        int cp = m_font.codePage;
        if (cp <= 0 && m_font.charset >= 0)
            cp = rtf::codePageForCharset(m_font.charset);
        return CodePage::get(cp > 0 ? cp : m_docCodePage);
    }

    // Turns the entry being read into a usable font: decodes the name, settles the code page and
    // files the entry under its number. m_fontOpen is cleared first, so a second call for the same
    // entry has no effect.
    void finishFontEntry()
    {
        if (!m_fontOpen)
            return;
        m_fontOpen = false;
        const QString family = (m_fontNameText + fontCodePage()->decode(m_fontName)).trimmed();
        m_fontName.clear();
        m_fontNameText.clear();
        if (m_fonts.size() >= 4096)
            return;
        int cp = m_font.codePage;
        if (cp <= 0 && m_font.charset >= 0)
            cp = rtf::codePageForCharset(m_font.charset);
        // A code page of -1 marks the character set of a symbol font, whose bytes follow no code
        // page.
        m_font.symbol = cp == -1;
        m_font.codePage = cp;
        // The Symbol font draws symbols even without \fcharset2.
        m_font.adobeSymbol = family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
        if (cp == 0 && m_font.adobeSymbol)
            m_font.symbol = true;
        // Symbol fonts draw their own encoding; the reader turns it into Unicode characters,
        // which the document's ordinary fonts show. So such text keeps no font of its own.
        if (!family.isEmpty() && !m_font.symbol) {
            // Fonts with the same family name share one index, so text in two such fonts can end
            // up with the same FormatKey and one format.
            auto fit = m_familyIndex.constFind(family);
            if (fit == m_familyIndex.constEnd()) {
                fit = m_familyIndex.insert(family, int(m_families.size()));
                m_families.push_back(family);
            }
            m_font.family = fit.value();
        }
        const auto existing = m_fontIndex.constFind(m_font.number);
        if (existing != m_fontIndex.constEnd()) {
            // A number defined twice takes the later entry in the old place, so indices held in
            // states stay valid.
            m_fonts[existing.value()] = m_font;
        } else {
            m_fontIndex.insert(m_font.number, int(m_fonts.size()));
            m_fonts.push_back(m_font);
        }
        if (m_state.font < 0 || m_fonts[m_state.font].number == m_deff)
            refreshCodePage();
    }

    void colorTableWord(Kw kw, int param)
    {
        // Colour parts outside 0 to 255 are clamped, or they would run into the neighbouring part
        // when finishColor() shifts them together.
        const int v = std::clamp(param, 0, 255);
        switch (kw) {
        case Kw::Red:
            m_red = v;
            m_colorSet = true;
            return;
        case Kw::Green:
            m_green = v;
            m_colorSet = true;
            return;
        case Kw::Blue:
            m_blue = v;
            m_colorSet = true;
            return;
        default:
            return;
        }
    }

    // An entry without any colour word is stored as 0, "automatic". In
    // {\colortbl;\red255\green0\blue0;} the first semicolon gives 0 and the second 0xFFFF0000, so
    // \cf1 means red and \cf0 the default colour.
    void finishColor()
    {
        if (m_colors.size() < 4096)
            m_colors.push_back(
                m_colorSet ? 0xFF000000u | quint32(m_red << 16 | m_green << 8 | m_blue) : 0u);
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
    }

    quint32 colorAt(int index) const
    {
        // An index outside the table, negative ones included, gives "automatic" rather than
        // failing.
        return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : 0u;
    }

    // ---- decoding state --------------------------------------------------------------------

    void setDocCodePage(int cp)
    {
        m_docCodePage = cp;
        refreshCodePage();
    }

    void setFont(int number)
    {
        const auto it = m_fontIndex.constFind(number);
        // An unknown number gives -1, which the code page and the format lookups both read as "use
        // the \deff font".
        m_state.font = it == m_fontIndex.constEnd() ? -1 : it.value();
        refreshCodePage();
        m_formatDirty = true;
    }

    // Recomputes how bytes turn into characters from the font in force, or the \deff font if none
    // is set, and the document's code page. A font's own code page wins over the document's.
    void refreshCodePage()
    {
        // Bytes already queued were read under the former code page and are decoded before it
        // changes.
        flushBytes();
        int cp = m_docCodePage;
        int fontIndex = m_state.font;
        if (fontIndex < 0) {
            const auto it = m_fontIndex.constFind(m_deff);
            if (it != m_fontIndex.constEnd())
                fontIndex = it.value();
        }
        if (fontIndex >= 0) {
            const Font &f = m_fonts[size_t(fontIndex)];
            if (f.symbol) {
                // A null code page sends bytes through symbolChar(); symbolPua then chooses
                // between private-use characters and the Symbol font's known encoding.
                m_state.cp = nullptr;
                m_state.symbolPua = !f.adobeSymbol;
                return;
            }
            if (f.codePage > 0)
                cp = f.codePage;
        }
        m_state.cp = CodePage::get(cp);
        m_state.symbolPua = false;
    }

    // What \plain does: back to the \deff font at 12 point without colours or flags. The link is
    // left alone, as it belongs to the field and not to the formatting.
    void resetCharState()
    {
        State &s = m_state;
        s.fs = 24;
        s.flags = 0;
        s.fg = s.bg = 0;
        s.vert = Vert::Normal;
        const auto it = m_fontIndex.constFind(m_deff);
        s.font = it == m_fontIndex.constEnd() ? -1 : it.value();
        refreshCodePage();
        m_formatDirty = true;
    }

    void setFlag(CharFlag flag, bool on)
    {
        if (on)
            m_state.flags |= flag;
        else
            m_state.flags &= quint8(~flag);
        m_formatDirty = true;
    }

    // ---- fields ----------------------------------------------------------------------------

    void fieldResult()
    {
        State &s = m_state;
        // The result is the part of a field that readers see, so it becomes text whether or not
        // the field is a link.
        s.dest = Dest::Text;
        if (s.field < 0)
            return;
        const QString url = hyperlinkTarget(m_fields[s.field]);
        if (url.isNull())
            return;
        if (m_links.size() < 100000) {
            m_links.push_back(url);
            // One more than the index, since 0 means "no link". It sits in the state and therefore
            // ends with the result's group.
            s.link = int(m_links.size());
            m_formatDirty = true;
        }
    }

    // The target of a HYPERLINK field instruction, or a null string for other fields.
    QString hyperlinkTarget(const QByteArray &instruction) const
    {
        // Decoded with the code page in force where the result begins; in a symbol font the bytes
        // are taken as Latin-1.
        const QString inst =
            m_state.cp ? m_state.cp->decode(instruction) : QString::fromLatin1(instruction);
        const QString trimmed = inst.trimmed();
        if (!trimmed.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return QString();
        // 9 is the length of HYPERLINK.
        QString rest = trimmed.mid(9).trimmed();
        bool local = false;
        QString target;
        // Takes switches and arguments off the front of rest until the target is found. For
        // HYPERLINK \l "part2" the switch sets local, the quoted argument becomes the target
        // part2, and the end of the function makes it #part2. Each pass shortens rest, so the loop
        // ends.
        while (!rest.isEmpty()) {
            if (rest.startsWith(QLatin1Char('\\'))) {
                const QChar sw = rest.size() > 1 ? rest[1] : QChar();
                if (sw == QLatin1Char('l'))
                    local = true;
                rest = rest.mid(2).trimmed();
                if (sw != QLatin1Char('l') && sw != QLatin1Char('o') && sw != QLatin1Char('t'))
                    continue;
                if (sw == QLatin1Char('l'))
                    continue;
                // \o and \t carry an argument that is not the target
                if (rest.startsWith(QLatin1Char('"'))) {
                    // Without a closing quote the argument reaches to the end of the instruction,
                    // and nothing is left to read.
                    const int q = rest.indexOf(QLatin1Char('"'), 1);
                    rest = q < 0 ? QString() : rest.mid(q + 1).trimmed();
                } else {
                    const int sp = rest.indexOf(QLatin1Char(' '));
                    rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
                }
                continue;
            }
            if (rest.startsWith(QLatin1Char('"'))) {
                const int q = rest.indexOf(QLatin1Char('"'), 1);
                // The text between the quotes: with the closing quote at q it is q - 1 characters
                // long, starting at 1.
                target = q < 0 ? rest.mid(1) : rest.mid(1, q - 1);
                rest = q < 0 ? QString() : rest.mid(q + 1).trimmed();
            } else {
                const int sp = rest.indexOf(QLatin1Char(' '));
                target = sp < 0 ? rest : rest.left(sp);
                rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
            }
            // An address that no \l precedes is the target, and whatever follows it is not looked
            // at.
            if (!local)
                break;
        }
        // Backslashes are doubled within the instruction, on top of the doubling that RTF itself
        // asks for and that literalByte() has already undone.
        target.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        if (local && !target.startsWith(QLatin1Char('#')))
            target.prepend(QLatin1Char('#'));
        return target;
    }

    // ---- pictures --------------------------------------------------------------------------

    enum class Blip : quint8 { None, Png, Jpeg, Other };

    // Data and measures of the picture being read. Goal sizes are in twips, picw and pich are used
    // as pixels, and scales are per cent; 0 means a size was not given.
    struct Picture {
        QByteArray data;
        Blip blip = Blip::None;
        int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    };

    void pictWord(Kw kw, int param)
    {
        switch (kw) {
        case Kw::PngBlip:
            m_pict.blip = Blip::Png;
            return;
        case Kw::JpegBlip:
            m_pict.blip = Blip::Jpeg;
            return;
        case Kw::OtherBlip:
            m_pict.blip = Blip::Other;
            return;
        case Kw::PicW:
            m_pict.picw = param;
            return;
        case Kw::PicH:
            m_pict.pich = param;
            return;
        case Kw::PicWGoal:
            m_pict.goalw = param;
            return;
        case Kw::PicHGoal:
            m_pict.goalh = param;
            return;
        case Kw::PicScaleX:
            m_pict.scalex = param;
            return;
        case Kw::PicScaleY:
            m_pict.scaley = param;
            return;
        case Kw::SkipDest:
            m_state.dest = Dest::Skip;
            return;
        default:
            return;
        }
    }

    void finishPicture()
    {
        // Moved out and reset first, so each early return below leaves no data behind for the next
        // picture.
        Picture pict = std::move(m_pict);
        m_pict = Picture();
        if (m_plain) // pictures leave nothing in plain text
            return;
        if (pict.blip != Blip::Png && pict.blip != Blip::Jpeg)
            return;
        // A picture inside skipped or hidden text disappears with that text.
        if (pict.data.isEmpty() || (m_state.flags & Hidden) || m_state.dest != Dest::Text)
            return;
        // Tested before decoding, so the picture that crosses the limit is still kept and those
        // after it are left out.
        if (m_pictureBytes >= kMaxPictureBytes)
            return;
        const QImage image = QImage::fromData(pict.data, pict.blip == Blip::Png ? "PNG" : "JPEG");
        if (image.isNull())
            return;
        m_pictureBytes += image.sizeInBytes();
        // Size on screen in pixels, taken from the goal size, else the given pixels, else the
        // decoded image. A goal of 3000 twips at a scale of 50 is 200 * 50 / 100 = 100 pixels. The
        // clamp rules out empty and gigantic pictures.
        auto scaled = [](int goalTwips, int pixels, int scale, int natural) {
            double px = goalTwips > 0 ? goalTwips / 15.0 : (pixels > 0 ? pixels : natural);
            if (scale > 0 && scale != 100)
                px = px * scale / 100.0;
            return std::clamp(px, 1.0, 20000.0);
        };
        // Names are unique in the process, so pictures pasted from one document into another
        // keep their own resources.
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("rtfpict:%1").arg(++counter);
        m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(scaled(pict.goalw, pict.picw, pict.scalex, image.width()));
        f.setHeight(scaled(pict.goalh, pict.pich, pict.scaley, image.height()));
        // The original bytes travel with the format, so saving need not encode the picture again.
        f.setProperty(rtf::PictureDataProperty, pict.data);
        f.setProperty(rtf::PictureTypeProperty,
                      pict.blip == Blip::Png ? QStringLiteral("png") : QStringLiteral("jpeg"));
        // Pushed without an entry in m_formatIndex, so no text can be given a picture's format.
        m_formats.push_back(f);
        const int id = int(m_formats.size()) - 1;
        const char16_t obj = 0xFFFC;
        if (m_para.runs.empty() || m_para.runs.back().format != id)
            m_para.runs.push_back({int(m_para.text.size()), id});
        // The document model shows a picture as the object character with an image format. It is
        // added directly, because sanitize() removes that character from ordinary text.
        m_para.text.push_back(obj);
        m_para.runs.back().end = int(m_para.text.size());
        m_curFormat = -1; // text after the picture starts a run of its own
        m_formatDirty = true;
    }

    // ---- text and paragraphs ---------------------------------------------------------------

    void queueBytes(QByteArrayView bytes, const CodePage *cp)
    {
        // One decode call takes one code page, so a change of code page first empties the queue.
        if (m_pendingCp != cp)
            flushBytes();
        m_pendingCp = cp;
        m_pending.append(bytes.data(), bytes.size());
    }

    // Decodes the queued double-byte text and adds it to the paragraph. Queuing is needed as a
    // character may be written half as an escape and half as a plain byte: in code page 932 the
    // source \'83A is the bytes 83 41, one character. With an empty queue it returns early, so
    // m_pendingCp may still be null then.
    void flushBytes()
    {
        if (m_pending.isEmpty())
            return;
        QString s = m_pendingCp->decode(m_pending);
        m_pending.clear();
        // Filtered in place: k is at most i, so nothing is overwritten before it has been read.
        char16_t *d = reinterpret_cast<char16_t *>(s.data());
        qsizetype k = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = sanitize(d[i]);
            if (c)
                d[k++] = c;
        }
        appendText(d, k);
    }

    // Index of the format for the current state. The dirty flag saves building a key for each
    // piece of text; if it is set, the key is compared with the last one, then looked up, and only
    // a new combination creates a format.
    int currentFormat()
    {
        if (!m_formatDirty && m_curFormat >= 0)
            return m_curFormat;
        m_formatDirty = false;
        FormatKey key;
        const State &s = m_state;
        int font = s.font;
        if (font < 0) {
            const auto it = m_fontIndex.constFind(m_deff);
            if (it != m_fontIndex.constEnd())
                font = it.value();
        }
        // A symbol font has no family of its own, so its text gets -1 and an empty family name.
        key.family = font >= 0 ? m_fonts[size_t(font)].family : -1;
        key.fs = s.fs;
        key.fg = s.fg;
        key.bg = s.bg;
        key.link = s.link;
        key.flags = s.flags & (Bold | Italic | Underline | Strike);
        key.vert = s.vert;
        // Words often change the state and change it back, as in \b\b0; the same key then keeps
        // the current run going.
        if (m_curFormat >= 0 && key == m_curKey)
            return m_curFormat;
        m_curKey = key;
        const auto it = m_formatIndex.find(key);
        if (it != m_formatIndex.end()) {
            m_curFormat = it->second;
            return m_curFormat;
        }
        if (m_formatIndex.size() >= kMaxFormats && m_curFormat >= 0)
            return m_curFormat; // a hostile number of formats: the text keeps the last one
        m_formats.push_back(rtf::charFormatFor(
            key.family >= 0 ? m_families[size_t(key.family)] : QString(), key.fs, key.flags & Bold,
            key.flags & Italic, key.flags & Underline, key.flags & Strike, key.fg, key.bg,
            key.vert == Vert::Super ? 1
            : key.vert == Vert::Sub ? -1
                                    : 0,
            key.link > 0 ? m_links[size_t(key.link - 1)] : QString()));
        // The index is taken after the push. Picture formats share this list, so it cannot be
        // derived from the size of m_formatIndex.
        m_curFormat = int(m_formats.size()) - 1;
        m_formatIndex.emplace(key, m_curFormat);
        return m_curFormat;
    }

    void appendText(const char16_t *text, qsizetype n)
    {
        if (n <= 0)
            return;
        // Asked for before the run is chosen, as a change of state may call for a new run.
        const int fmt = currentFormat();
        Para &p = m_para;
        // Text in an unchanged format lengthens the last run, so a long paragraph read in many
        // pieces still has few runs.
        if (p.runs.empty() || p.runs.back().format != fmt)
            p.runs.push_back({int(p.text.size()), fmt});
        const size_t at = p.text.size();
        p.text.append(text, size_t(n));
        p.runs.back().end = int(p.text.size());
        if (m_state.listText) {
            // Bullets drawn from symbol fonts (Wingdings, Symbol) come as private-use
            // characters no installed font has: show them as ordinary bullets.
            for (size_t i = at; i < p.text.size(); ++i)
                if (p.text[i] >= 0xF020 && p.text[i] <= 0xF0FF)
                    p.text[i] = 0x2022;
        }
    }

    void appendChar(char16_t c)
    {
        // The queue comes earlier in the data than this character and must enter the paragraph
        // first.
        flushBytes();
        c = sanitize(c);
        if (c)
            appendText(&c, 1);
    }

    enum class Break { Par, Cell };

    // Index of the block format for the current paragraph state. Equal states share one format;
    // properties left at 0 are not set, so the document's defaults apply to them.
    int blockFormatId()
    {
        ParaState key = m_state.para;
        key.intbl = false;
        const auto it = m_blockIndex.find(key);
        if (it != m_blockIndex.end())
            return it->second;
        QTextBlockFormat f;
        switch (key.align) {
        case Align::Left:
            break;
        case Align::Center:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case Align::Right:
            f.setAlignment(Qt::AlignRight);
            break;
        case Align::Justify:
            f.setAlignment(Qt::AlignJustify);
            break;
        }
        if (key.li)
            f.setLeftMargin(key.li / rtf::TwipsPerPixel);
        if (key.ri)
            f.setRightMargin(key.ri / rtf::TwipsPerPixel);
        if (key.fi)
            f.setTextIndent(key.fi / rtf::TwipsPerPixel);
        if (key.sb)
            f.setTopMargin(key.sb / rtf::TwipsPerPixel);
        if (key.sa)
            f.setBottomMargin(key.sa / rtf::TwipsPerPixel);
        m_blocks.push_back(f);
        const int id = int(m_blocks.size()) - 1;
        m_blockIndex.emplace(key, id);
        return id;
    }

    // Closes the open paragraph with the formatting in force now, at its end, as RTF asks: a \qc
    // in the middle of a paragraph centres the whole of it. Queued bytes must have been flushed,
    // or they would land in the next paragraph.
    Para takePara()
    {
        Para p = std::move(m_para);
        p.block = blockFormatId();
        p.markFormat = currentFormat();
        m_para = Para();
        // Makes room in advance for a paragraph like the last one plus a quarter: after 4000
        // characters it reserves 5000.
        m_para.text.reserve(std::max<size_t>(1024, p.text.size() + p.text.size() / 4));
        return p;
    }

    bool tablePending() const
    {
        // True while a row, a cell or a cell's paragraph is waiting, thus also for a table that is
        // not finished.
        return !m_rows.empty() || !m_row.cells.empty() || !m_cell.paras.empty();
    }

    void endParagraph(Break kind)
    {
        // Must come first, so the last queued bytes still belong to this paragraph.
        flushBytes();
        // A \cell counts as table text even without \intbl; other breaks depend on the paragraph's
        // own setting.
        const bool inTable = kind == Break::Cell || m_state.para.intbl;
        if (inTable) {
            // Past 10000 paragraphs in a cell the paragraph is still taken, so that m_para starts
            // empty again, but its text is dropped.
            if (m_cell.paras.size() < 10000)
                m_cell.paras.push_back(takePara());
            else
                takePara();
            if (kind == Break::Cell)
                closeCell();
            return;
        }
        // The first paragraph outside a table is what ends the table, so the table has to be
        // written ahead of it.
        if (tablePending())
            flushTable();
        Para p = takePara();
        if (m_plain)
            appendPlainPara(p, u'\n');
        else
            emitPara(p, m_cursor, m_blockAvailable);
        // The block that stood ready is used up; the next paragraph has to insert one of its own.
        m_blockAvailable = false;
    }

    void closeCell()
    {
        // The row has cells whenever this test fails, so taking the last one below is valid.
        if (m_row.cells.size() < size_t(kMaxColumns)) {
            m_row.cells.push_back(std::move(m_cell));
        } else {
            // Too many cells: the text joins the last one.
            Cell &last = m_row.cells.back();
            for (Para &p : m_cell.paras)
                last.paras.push_back(std::move(p));
        }
        // tablePending() looks at this cell, so it must be empty again after the move.
        m_cell = Cell();
    }

    // Closes the row at \row. Text after the last \cell becomes one more cell, and a row without
    // cells leaves nothing.
    void endRow()
    {
        flushBytes();
        if (!m_para.text.empty())
            m_cell.paras.push_back(takePara());
        if (!m_cell.paras.empty())
            closeCell();
        if (m_row.cells.empty())
            return;
        // Taken at the end of the row, so the definition may stand in front of the cells or behind
        // them.
        m_row.cellx = m_rowDef;
        m_row.left = m_rowLeft;
        if (m_rows.size() < 100000)
            m_rows.push_back(std::move(m_row));
        // Also discards a row beyond the limit of 100000, so that its cells do not spill into the
        // next row.
        m_row = Row();
    }

    // A paragraph's text as documentPlainText writes its block: line breaks as lineBreak,
    // pictures and the document model's marks left out; a paragraph outside a table ends its
    // line.
    void appendPlainText(const Para &p, char16_t lineBreak)
    {
        const char16_t *d = p.text.data();
        const qsizetype n = qsizetype(p.text.size());
        qsizetype from = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = d[i];
            // The first comparison settles Latin and Cyrillic text at once; only characters from
            // U+2028 on need the others. Stretches between the special characters are copied
            // whole.
            if (c < 0x2028 || (c != 0x2028 && c != 0xFFFC && c != 0xFDD0 && c != 0xFDD1))
                continue;
            m_plain->append(reinterpret_cast<const QChar *>(d + from), i - from);
            if (c == 0x2028)
                m_plain->append(QChar(lineBreak));
            from = i + 1;
        }
        m_plain->append(reinterpret_cast<const QChar *>(d + from), n - from);
    }

    void appendPlainPara(const Para &p, char16_t lineBreak)
    {
        appendPlainText(p, lineBreak);
        m_plain->append(QLatin1Char('\n'));
    }

    // A table as documentPlainText writes it: a row per line, cells apart by tabs (every
    // column has its cell, empty or not), the paragraphs of a cell apart by blanks. The empty
    // paragraph the table follows (at the start, or after another table) stays in front of it.
    void appendPlainTable(const std::vector<Row> &rows, int cols)
    {
        // m_blockAvailable means the same as for a document: an empty paragraph stands ready in
        // front. The table leaves it empty, and in plain text that is a blank line.
        if (m_blockAvailable)
            m_plain->append(QLatin1Char('\n'));
        for (const Row &row : rows) {
            for (int c = 0; c < cols; ++c) {
                if (c > 0)
                    m_plain->append(QLatin1Char('\t'));
                // A short row still gets its tabs. With three columns and the cells a and b the
                // line is a, tab, b, tab.
                if (c >= int(row.cells.size()))
                    continue;
                bool first = true;
                for (const Para &p : row.cells[size_t(c)].paras) {
                    if (!first)
                        m_plain->append(QLatin1Char(' '));
                    first = false;
                    appendPlainText(p, u' ');
                }
            }
            m_plain->append(QLatin1Char('\n'));
        }
        // A table is followed by a paragraph, which the next text or finish() will fill.
        m_blockAvailable = true;
    }

    // Writes one paragraph at the cursor. blockAvailable tells that the cursor stands in an empty
    // block that only needs its formats; otherwise a block is inserted first. It is true at the
    // start of the document, after a table, and for a cell's first paragraph.
    void emitPara(const Para &p, QTextCursor &cursor, bool blockAvailable)
    {
        const QTextBlockFormat &bf = m_blocks[size_t(p.block)];
        const QTextCharFormat &mark = m_formats[size_t(p.markFormat)];
        if (blockAvailable) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(bf, mark);
        }
        int start = 0;
        for (const Run &r : p.runs) {
            // The string borrows the paragraph's buffer without copying it. That holds because p
            // stays unchanged until insertText() has put the characters into the document.
            if (r.end > start)
                cursor.insertText(
                    QString::fromRawData(reinterpret_cast<const QChar *>(p.text.data()) + start,
                                         r.end - start),
                    m_formats[size_t(r.format)]);
            start = r.end;
        }
    }

    // Writes the waiting rows as one table. A cell or row still open at this point is closed
    // first, so a table whose last \row is missing loses nothing.
    void flushTable()
    {
        if (!m_cell.paras.empty())
            closeCell();
        if (!m_row.cells.empty()) {
            m_row.cellx = m_rowDef;
            m_row.left = m_rowLeft;
            m_rows.push_back(std::move(m_row));
            m_row = Row();
        }
        std::vector<Row> rows = std::move(m_rows);
        // A moved-from vector has no promised content, and tablePending() must find it empty.
        m_rows.clear();
        // The longest row sets the number of columns; shorter rows leave their last cells empty.
        int cols = 0;
        for (const Row &r : rows)
            cols = std::max(cols, int(r.cells.size()));
        if (rows.empty() || cols == 0)
            return;
        if (m_plain) {
            appendPlainTable(rows, cols);
            return;
        }

        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderCollapse(true);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setHeaderRowCount(0);
        const Row &first = rows.front();
        // Widths come from the first row, and only if it covers all the columns; otherwise the
        // layout finds them itself.
        if (int(first.cells.size()) == cols && int(first.cellx.size()) >= cols) {
            QList<QTextLength> widths;
            int prev = first.left;
            bool ok = true;
            for (int c = 0; c < cols; ++c) {
                // With left at -108 and edges at 2892 and 5892 both columns are 3000 twips wide,
                // which is 200 pixels. One edge that does not lie to the right of the one before
                // discards the widths altogether.
                const int w = first.cellx[size_t(c)] - prev;
                if (w <= 0) {
                    ok = false;
                    break;
                }
                widths.append(QTextLength(QTextLength::FixedLength, w / rtf::TwipsPerPixel));
                prev = first.cellx[size_t(c)];
            }
            if (ok)
                tf.setColumnWidthConstraints(widths);
        }
        // At the end of the last paragraph the table follows it directly. At the very start
        // the document keeps its first (empty) paragraph in front of the table: a document
        // always begins with a paragraph.
        QTextTable *table = m_cursor.insertTable(int(rows.size()), cols, tf);
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < int(rows[size_t(r)].cells.size()); ++c) {
                const Cell &cell = rows[size_t(r)].cells[size_t(c)];
                // Looked up when the cell's turn comes, because filling the earlier cells has
                // moved the positions behind them.
                QTextCursor cc = table->cellAt(r, c).firstCursorPosition();
                bool available = true;
                for (const Para &p : cell.paras) {
                    emitPara(p, cc, available);
                    available = false;
                }
            }
        }
        // insertTable() leaves the cursor in the first cell. The end of the document is the empty
        // paragraph that Qt keeps behind a table, and the next text goes there.
        m_cursor.movePosition(QTextCursor::End);
        m_blockAvailable = true;
    }

    // Delivers what is still open when the data ends, whether by the last brace or because it
    // breaks off.
    void finish()
    {
        flushBytes();
        if (m_fontOpen)
            finishFontEntry();
        // Text of an unfinished cell joins the table, so that it does not come out as a paragraph
        // behind it.
        if (m_state.para.intbl && !m_para.text.empty())
            m_cell.paras.push_back(takePara());
        if (tablePending())
            flushTable();
        // Written even if it is empty: data that ends with \par thus gives an empty last
        // paragraph, and after a table this fills the block behind it.
        Para p = takePara();
        if (m_plain)
            appendPlainPara(p, u'\n');
        else
            emitPara(p, m_cursor, m_blockAvailable);
    }

    const unsigned char *m_p;
    const unsigned char *m_end;
    // Null in the plain mode, as the cursor is then; code that uses either must first have tested
    // m_plain.
    QTextDocument *m_doc = nullptr;
    QString *m_plain = nullptr; // plain text only: no document, no cursor
    QTextCursor m_cursor;
    // True while an empty paragraph stands at the end of the output and waits to be used. The
    // plain mode keeps it too, so that both modes give the same text.
    bool m_blockAvailable = true;

    State m_state;
    std::vector<State> m_stack;
    // Counts the open braces, those beyond kMaxDepth included, so the end of the document group is
    // recognised at any depth.
    int m_depth = 0;
    int m_overflow = 0;
    int m_ucSkip = 0;
    int m_docCodePage = 1252;
    int m_deff = 0;

    // Bytes of double-byte text not yet decoded, in the code page m_pendingCp.
    QByteArray m_pending;
    const CodePage *m_pendingCp = nullptr;

    std::vector<Font> m_fonts;
    QHash<int, int> m_fontIndex;
    std::vector<QString> m_families;
    QHash<QString, int> m_familyIndex;
    // The font table entry being read, valid while m_fontOpen is set.
    Font m_font;
    QByteArray m_fontName;  // bytes of the name not yet decoded
    QString m_fontNameText; // the name decoded so far (\uN characters come in here)
    bool m_fontOpen = false;

    std::vector<quint32> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells black, given as numbers, from an entry that names no colour at all.
    bool m_colorSet = false;

    // Instructions by State::field. They stay after their group has closed, because the result
    // that needs them comes later.
    std::vector<QByteArray> m_fields;
    std::vector<QString> m_links;
    int m_footnotes = 0;

    Picture m_pict;
    // First digit of a hex pair whose second is still to come, or -1.
    int m_nibble = -1;
    qsizetype m_pictureBytes = 0;

    std::vector<QTextCharFormat> m_formats;
    std::unordered_map<FormatKey, int, FormatKeyHash> m_formatIndex;
    // Key that m_curFormat was chosen for, compared when the state has been marked as changed.
    FormatKey m_curKey;
    int m_curFormat = -1;
    bool m_formatDirty = true;

    std::vector<QTextBlockFormat> m_blocks;
    std::unordered_map<ParaState, int, ParaStateHash> m_blockIndex;

    Para m_para;
    Cell m_cell;
    Row m_row;
    std::vector<Row> m_rows;
    std::vector<int> m_rowDef;
    int m_rowLeft = 0;
};

// Plain Windows-1251 text with its line ends (CR LF, LF or CR) as lineEnd; control characters
// that would become frame or block boundaries are dropped.
QString plainCp1251Lines(QByteArrayView data, QChar lineEnd)
{
    QString text = decodeCp1251(data);
    // Compacted in place, since the output is never longer than the input: CR LF shrinks to one
    // character and dropped characters to none.
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = d[i];
        if (c == '\r') {
            // The LF of a CR LF pair is stepped over here, or the pair would count as two line
            // ends.
            if (i + 1 < text.size() && d[i + 1] == '\n')
                ++i;
            c = lineEnd.unicode();
        } else if (c == '\n') {
            c = lineEnd.unicode();
        } else if (c < 0x20 && c != '\t') {
            continue;
        } else if (c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC) {
            continue;
        }
        d[k++] = c;
    }
    text.truncate(k);
    return text;
}

// Switches undo off for its lifetime and restores the former setting even when an exception passes
// through. Qt empties the undo stack when undo is switched off, so a loaded text has nothing to
// undo.
class UndoOff {
public:
    explicit UndoOff(QTextDocument &doc) : m_doc(doc), m_was(doc.isUndoRedoEnabled())
    {
        m_doc.setUndoRedoEnabled(false);
    }
    ~UndoOff() { m_doc.setUndoRedoEnabled(m_was); }

private:
    QTextDocument &m_doc;
    bool m_was;
};

} // namespace

bool isRtf(QByteArrayView data)
{
    // The test is exact and starts at the first byte: data with a blank in front of the brace is
    // taken as plain text.
    return data.startsWith("{\\rtf");
}

void readRtf(QByteArrayView data, QTextDocument &doc)
{
    // Declared ahead of the reader, so it is destroyed after it and covers clearing as well as
    // building.
    UndoOff undo(doc);
    // Gives the reader the single empty block it expects to start in.
    doc.clear();
    Reader reader(data, doc);
    reader.run();
}

void readPlainCp1251(QByteArrayView data, QTextDocument &doc)
{
    UndoOff undo(doc);
    doc.clear();
    // insertText() begins a new block at each paragraph separator, so every line of the file
    // becomes a paragraph. The undo setting and the edit block work as for RTF.
    const QString text = plainCp1251Lines(data, QChar::ParagraphSeparator);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

QString readRichOrPlainText(QByteArrayView data)
{
    QString out;
    if (isRtf(data)) {
        // A rough guess, as much of an RTF file is markup; the string grows if the text is longer.
        out.reserve(data.size() / 4);
        Reader reader(data, out);
        reader.run();
        return out;
    }
    // As readPlainCp1251 builds its paragraphs: every line ends with a line end, the last too.
    out = plainCp1251Lines(data, QLatin1Char('\n'));
    out.append(QLatin1Char('\n'));
    return out;
}

void readRichOrPlain(QByteArrayView data, QTextDocument &doc)
{
    // The same test as in readRichOrPlainText(), so a document and a plain text made from the same
    // bytes come from the same interpretation.
    if (isRtf(data))
        readRtf(data, doc);
    else
        readPlainCp1251(data, doc);
}

void loadRichTextFile(const DiscPaths &disc, QStringView discPath, QTextDocument &doc)
{
    // The file is read completely before the document is touched, so an exception while reading
    // leaves the former content in place.
    readRichOrPlain(readDiscFile(disc, discPath, readlimit::RichTextBytes), doc);
}

void loadRichTextFile(const QString &path, QTextDocument &doc)
{
    readRichOrPlain(readDiscFile(path, readlimit::RichTextBytes), doc);
}

} // namespace kraeved
