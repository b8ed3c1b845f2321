/*
 * Builds a page as one string of HTML and, going the other way, takes the plain words back out of
 * a body. page() wraps a ready body in the head, header, main and footer, and puts the policy for
 * the frame's host in the head. Titles, link texts and addresses pass through escape() on their
 * way into the markup, while the body, the trail steps and the body class go in as given. Nothing
 * is kept between calls but ownText()'s patterns.
 */
#include "web/html.h"

#include <QRegularExpression>

namespace kraeved::web::html {

// Both kinds of quote are replaced, so the result fits a quoted attribute as well as element text.
// Escape a text once only: a second pass turns &lt; into &amp;lt;.
QString escape(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            // The break leaves only the switch, so the character is dropped: U+0000 and U+001B
            // vanish, tab and line ends stay.
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            // Non-characters and lone surrogates make a page invalid; the private use area is
            // kept (fonts of old discs map symbols there).
            if ((c.unicode() >= 0x7f && c.unicode() < 0xa0) || c.unicode() == 0xfffe ||
                c.unicode() == 0xffff)
                break;
            out += c;
        }
    }
    return out;
}

QString contentSecurityPolicy(PageHost host)
{
    // The SHA-256 of "t", the text of the handlers jQuery 1.10 sets on a detached element to
    // learn which events bubble; without it each page logs three refusals under kiwix-serve.
    const QString scripts =
        host == PageHost::Zim
            ? QStringLiteral(
                  "'self' 'unsafe-hashes' 'sha256-47mKTaMaEn1L3m5DAz9muidMqw636xxw7EFAK/YnPdg='")
            : QStringLiteral("'self'");
    const QString images =
        host == PageHost::Zim ? QStringLiteral("'self' data:") : QStringLiteral("'self'");
    // Without 'unsafe-inline' a style attribute in a body is refused, so styling belongs in the
    // style sheet. The value has single quotes only, which lets page() set it in a double-quoted
    // attribute unescaped.
    return QStringLiteral("default-src 'self'; script-src %1; style-src 'self'; img-src %2; "
                          "media-src 'self'; font-src 'self'; connect-src 'self'; object-src "
                          "'none'; frame-src 'none'; base-uri 'none'; form-action 'self'")
        .arg(scripts, images);
}

QString link(const QString &href, QStringView text)
{
    // Both values go in with one arg() call: chained calls would take the %2 of an address such as
    // a%2Fb for the place of the text.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escape(href), escape(text));
}

QString ownText(QStringView bodyHtml)
{
    // Per thread: the ZIM's pages are indexed on libzim's threads.
    thread_local const QRegularExpression left(
        QStringLiteral("<nav\\b.*?</nav>|<script\\b.*?</script>|<[^>]*>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression entity(
        QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);"));
    QString text = bodyHtml.toString();
    // Tags go before entities are decoded, so a written &lt; cannot start a false tag. The space
    // keeps the words of neighbouring cells or paragraphs apart.
    text.replace(left, QStringLiteral(" "));
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Decoded text is not scanned again: &amp;lt; comes out as &lt;, not as a bare sign.
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name.startsWith(u"#x"))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt();
        else if (name == u"amp")
            code = u'&';
        else if (name == u"lt")
            code = u'<';
        else if (name == u"gt")
            code = u'>';
        else if (name == u"quot")
            code = u'"';
        else if (name == u"nbsp")
            code = u' ';
        // &#65; gives A; an unknown name, &#0; or a number too big for toUInt(), which then
        // returns 0, stays as written.
        if (code > 0 && code <= 0x10FFFF)
            out += QString::fromUcs4(&code, 1);
        else
            out += m.captured(0);
    }
    out += QStringView(text).mid(from);
    return out.simplified();
}

QString page(const PageFrame &frame, const QString &bodyHtml)
{
    QString out;
    out.reserve(bodyHtml.size() + 2048);
    out +=
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"%1\">\n")
               .arg(contentSecurityPolicy(frame.host));
    out += QStringLiteral(
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    out += QStringLiteral("<title>%1</title>\n").arg(escape(frame.title));
    // The address is relative, as are those of index.html and search.html below, so a page must
    // lie in the same folder as these files.
    out += QStringLiteral("<link rel=\"stylesheet\" href=\"site.css\">\n");
    for (const QString &script : frame.scripts)
        out += QStringLiteral("<script src=\"%1\" defer></script>\n").arg(escape(script));
    out += QStringLiteral("</head>\n");
    out += frame.bodyClass.isEmpty() ? QStringLiteral("<body>\n")
                                     : QStringLiteral("<body class=\"%1\">\n").arg(frame.bodyClass);
    out += QStringLiteral("<a class=\"skip\" href=\"#main\">К содержанию</a>\n");
    out += QStringLiteral("<header>\n<p class=\"site\"><a href=\"index.html\">%1</a></p>\n")
               .arg(escape(frame.siteTitle));
    if (!frame.trail.isEmpty()) {
        out += QStringLiteral("<nav aria-label=\"Путь\"><ol class=\"trail\">\n");
        // A step is ready HTML, so its maker escapes it, for instance through link().
        for (const QString &step : frame.trail)
            out += QStringLiteral("<li>") + step + QStringLiteral("</li>\n");
        out += QStringLiteral("</ol></nav>\n");
    }
    out += QStringLiteral("</header>\n<main id=\"main\">\n");
    out += bodyHtml;
    out += QStringLiteral("</main>\n<footer>\n<p><a href=\"index.html\">Главная</a> · "
                          "<a href=\"search.html\">Поиск</a></p>\n</footer>\n</body>\n</html>\n");
    return out;
}

} // namespace kraeved::web::html
