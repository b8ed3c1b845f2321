#!/usr/bin/python3
"""The web edition and the ZIM file in a real browser.

browser_walk.py --tool KRAEVED_TOOL --mkdisc KRAEVED_MKDISC --work DIR [--shots DIR] site|zim

Writes the demo disc, exports it (site: a folder opened from file://; zim: a ZIM file served by
kiwix-serve on a loopback port), and walks it in headless Chromium driven by chromedriver:
theme -> section -> photograph -> next -> new photograph -> back to the section; an article;
a song that plays; the search for "улица" that finds its other forms; no horizontal scrolling
at 360x740; the comparison's divider working under the pages' content security policy.
toolbar: the ZIM behind kiwix-serve run as a museum would (--blockexternal, --nodatealiases):
every kind of page loads with kiwix-serve's toolbar and the console shows no refusal of the
pages' content security policy, and a title suggestion taken with the keyboard opens its page.
Exits 77 (skipped) when Chromium, chromedriver, Selenium or kiwix-serve is missing.
"""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

SKIP = 77


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    skip("python3-selenium is not installed")

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok: " + message)


def run(cmd, **kw):
    print("$ " + " ".join(cmd), flush=True)
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)
    print(result.stdout, end="")
    return result


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--autoplay-policy=no-user-gesture-required",
                 "--mute-audio", "--user-data-dir=" + profile, "--window-size=1280,900"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(30)
    return driver


def wait(driver, condition, what, seconds=15):
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.1).until(lambda d: condition(d))
    except Exception:
        raise Failure("timed out waiting for " + what)


def click(driver, css, what):
    elements = driver.find_elements(By.CSS_SELECTOR, css)
    check(elements, "there is " + what + " (" + css + ")")
    before = driver.current_url
    elements[0].click()
    wait(driver, lambda d: d.current_url != before, "the page after " + what)
    return driver.current_url


def page_name(url):
    return urllib.parse.urlparse(url).path.rsplit("/", 1)[-1]


def security_errors(driver):
    """The policy's refusals since the last call: of the pages' own content and, under
    kiwix-serve, of the toolbar it puts into every page (/skin/...), which must work too."""
    try:
        logs = driver.get_log("browser")
    except Exception:
        return []
    refused = [e["message"] for e in logs
               if "Content Security Policy" in e.get("message", "") or "Refused to" in e.get("message", "")]
    # Other script errors are shown, not counted: kiwix-serve 3.3's own toolbar throws one when a
    # suggestion gets the focus (its jQuery UI calls the global jQuery, which its taskbar.js has
    # taken away with noConflict(true)).
    for e in logs:
        if e.get("level") == "SEVERE" and "Uncaught" in e.get("message", "") and e["message"] not in refused:
            print("note: " + e["message"][:200])
    return refused


def no_horizontal_scroll(driver):
    return driver.execute_script(
        "return document.documentElement.scrollWidth <= document.documentElement.clientWidth;")


def walk(driver, base, shots, label, kiwix):
    """The reader's walk over the pages at base (ending in a slash)."""
    driver.get(base + "index.html")
    check(driver.find_element(By.TAG_NAME, "html").get_attribute("lang") == "ru", label + ": lang=ru")
    images = driver.find_elements(By.CSS_SELECTOR, "main img")
    check(images and all(i.get_attribute("alt") for i in images), label + ": every picture on the home page has alt")
    home_shot = shots and driver.save_screenshot(os.path.join(shots, label + "-home-1280.png"))

    theme = click(driver, "section.theme h3 a", "a theme")
    check(page_name(theme).startswith("theme-"), label + ": a theme page opened")
    section = click(driver, ".cards a", "a section of the theme")
    check(page_name(section).startswith("section-"), label + ": a section page opened")
    thumbs = driver.find_elements(By.CSS_SELECTOR, ".thumbs img")
    check(thumbs and all(t.get_attribute("alt") for t in thumbs), label + ": the section shows thumbnails with alt")
    shots and driver.save_screenshot(os.path.join(shots, label + "-section-1280.png"))

    first = click(driver, ".thumbs a", "a photograph of the section")
    check(page_name(first).startswith("photo-"), label + ": a photograph page opened")
    second = click(driver, "a[rel=next]", "the next photograph")
    check(second != first and page_name(second).startswith("photo-"), label + ": the next photograph opened")
    # On to the first place further on that has a new photograph.
    for _ in range(30):
        if driver.find_elements(By.XPATH, "//ul[@class='variants']//a[text()='Новая фотография']"):
            break
        click(driver, "a[rel=next]", "the next photograph")
    new_links = driver.find_elements(By.XPATH, "//ul[@class='variants']//a[text()='Новая фотография']")
    check(new_links, label + ": a photograph with a new photograph was reached")
    new_links[0].click()
    wait(driver, lambda d: page_name(d.current_url).endswith("-n.html"), "the new photograph")
    check(driver.find_element(By.CSS_SELECTOR, ".variants .current").text == "Новая фотография",
          label + ": the new photograph is the variant on display")
    picture = driver.find_element(By.CSS_SELECTOR, ".picture img")
    check(driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth > 0;", picture),
          label + ": the new photograph's picture loaded")
    shots and driver.save_screenshot(os.path.join(shots, label + "-photo-1280.png"))
    compare = driver.find_elements(By.XPATH, "//ul[@class='variants']//a[text()='Тогда и сейчас']")
    compare_url = compare[0].get_attribute("href") if compare else None
    click(driver, ".pager a[href^='section-']", "the way back to the section")
    check(page_name(driver.current_url) == page_name(section), label + ": back at the section")

    check(compare_url, label + ": the place has a comparison")
    driver.get(compare_url)
    wait(driver, lambda d: d.find_element(By.ID, "divider").is_displayed(), "the divider shown by the script")
    driver.execute_script("var c=document.getElementById('divider'); c.value=30;"
                          "c.dispatchEvent(new Event('input'));")
    clip = driver.execute_script("return document.querySelector('.compare .now').style.clipPath;")
    check("30%" in clip, label + ": the divider moves the cut (" + clip + ")")
    for side, word in (("then", "Тогда"), ("now", "Сейчас")):
        shown = driver.execute_script(
            "var i=document.querySelector('.compare .%s img'); var r=i.getBoundingClientRect();"
            "return [i.naturalWidth, r.width];" % side)
        check(shown[1] <= shown[0] + 0.5, label + ": the %s picture is never enlarged (%d px of %d)"
              % (side, shown[1], shown[0]))
        check(driver.find_element(By.CSS_SELECTOR, ".compare .%s .label" % side).text == word,
              label + ": the %s picture is labelled %s" % (side, word))
    shots and driver.save_screenshot(os.path.join(shots, label + "-compare-1280.png"))

    driver.get(base + "library.html")
    click(driver, "main .list a", "a book")
    click(driver, "main .list a", "an article")
    text = driver.find_element(By.CSS_SELECTOR, "article .text").text
    check(len(text) > 100, label + ": the article shows its text")
    article_url = driver.current_url

    driver.get(base + "songs.html")
    # The player is there to see and to reach by keyboard (a height of "auto" made it 0 px).
    height = driver.execute_script("return document.querySelector('audio').getBoundingClientRect().height;")
    check(height >= 30, label + ": the song player is %d px high" % height)
    reached = False
    for _ in range(40):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        if driver.execute_script("return document.activeElement.tagName;") == "AUDIO":
            reached = True
            break
    check(reached, label + ": the song player is reached with Tab")
    driver.execute_script("var a=document.querySelector('audio'); a.muted=true; a.play();")
    wait(driver, lambda d: d.execute_script(
        "var a=document.querySelector('audio'); return isFinite(a.duration) && a.duration > 0;"),
        "the song's duration")
    wait(driver, lambda d: d.execute_script("return document.querySelector('audio').currentTime > 0.5;"),
         "the song to play on", seconds=20)
    duration = driver.execute_script("return document.querySelector('audio').duration;")
    check(duration > 0.5, label + ": the song plays (duration %.1f s, position past 0.5 s)" % duration)

    if kiwix is None:
        driver.get(base + "search.html?q=" + urllib.parse.quote("улица"))
        wait(driver, lambda d: d.find_elements(By.CSS_SELECTOR, "#results li"), "search results")
        marks = {m.text.lower() for m in driver.find_elements(By.CSS_SELECTOR, "#results mark")}
        count = len(driver.find_elements(By.CSS_SELECTOR, "#results li"))
        check(count > 1 and marks - {"улица"}, label + ": the search for улица finds %d pages, with %s"
              % (count, ", ".join(sorted(marks))))
        driver.find_element(By.ID, "q").clear()
        driver.find_element(By.ID, "q").send_keys("улиц двор\n")

        def shows(query):
            # The form loads search.html?q=...: wait for that page's own results (a page being
            # replaced answers with errors, which mean "not yet").
            def ready(d):
                try:
                    return d.execute_script(
                        "return new URLSearchParams(location.search).get('q') === arguments[0] &&"
                        " document.getElementById('status').textContent.startsWith('Найдено');",
                        query)
                except Exception:
                    return False
            return ready
        wait(driver, shows("улиц двор"), "a typed search")
        both = len(driver.find_elements(By.CSS_SELECTOR, "#results li"))
        check(0 < both < count, label + ": two typed beginnings find fewer pages (%d)" % both)
        check("q=" in driver.current_url, label + ": the typed query is in the address")
        driver.refresh()
        wait(driver, shows("улиц двор"), "the reloaded search")
        check(len(driver.find_elements(By.CSS_SELECTOR, "#results li")) == both
              and driver.find_element(By.ID, "q").get_attribute("value") == "улиц двор",
              label + ": a reload keeps the query and its results")
        driver.back()
        wait(driver, shows("улица"), "Back to the first query")
        check(len(driver.find_elements(By.CSS_SELECTOR, "#results li")) == count,
              label + ": Back shows the first query's results again")
        shots and driver.save_screenshot(os.path.join(shots, label + "-search-1280.png"))
    else:
        kiwix(driver)

    driver.set_window_size(360, 740)
    for url in (base + "index.html", section, second, compare_url, article_url,
                base + "search.html?q=" + urllib.parse.quote("улица")):
        driver.get(url)
        time.sleep(0.2)
        check(no_horizontal_scroll(driver), label + ": no horizontal scroll at 360 px on " + page_name(url))
    if shots:
        for name, url in (("home", base + "index.html"), ("section", section), ("photo", second),
                          ("compare", compare_url)):
            driver.get(url)
            time.sleep(0.2)
            driver.save_screenshot(os.path.join(shots, label + "-" + name + "-360.png"))
    driver.set_window_size(1280, 900)
    errors = security_errors(driver)
    check(not errors, label + ": no content security policy violation" + ("" if not errors else ": " + errors[0]))


def wait_for_server(url):
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=1).read()
            return
        except OSError:
            time.sleep(0.1)


def toolbar_walk(driver, root, book, shots):
    """Every kind of page under kiwix-serve's toolbar: no policy refusal, and the toolbar's
    title suggestions work by keyboard."""
    base = root + book + "/"

    def first_link(css):
        links = driver.find_elements(By.CSS_SELECTOR, css)
        check(links, "toolbar: there is a link " + css + " on " + page_name(driver.current_url))
        return links[0].get_attribute("href")

    def visit(url):
        driver.get(url)
        wait(driver, lambda d: d.execute_script(
            "return document.readyState === 'complete' && !!document.getElementById('kiwixtoolbar');"),
            "kiwix-serve's toolbar on " + page_name(url))
        errors = security_errors(driver)
        check(not errors, "toolbar: no content security policy violation on %s%s"
              % (page_name(url), "" if not errors else ": " + errors[0][:300]))

    # One page of every kind, each reached from the one before as a reader would.
    visit(base + "index.html")
    visit(first_link("section.theme h3 a"))
    visit(first_link(".cards a"))
    visit(first_link(".thumbs a"))
    for _ in range(30):
        if driver.find_elements(By.XPATH, "//ul[@class='variants']//a[text()='Тогда и сейчас']"):
            break
        visit(first_link("a[rel=next]"))
    visit(driver.find_element(By.XPATH, "//ul[@class='variants']//a[text()='Тогда и сейчас']")
          .get_attribute("href"))
    visit(base + "library.html")
    visit(first_link("main .list a"))
    visit(first_link("main .list a"))
    visit(base + "about.html")
    visit(first_link("main a"))
    visit(base + "songs.html")
    # Kiwix's own pages around the book's: its search results, then back into the book.
    driver.get(root + "search?content=" + book + "&pattern=" + urllib.parse.quote("улица"))
    wait(driver, lambda d: d.find_elements(By.CSS_SELECTOR, ".results a"), "Kiwix's search results")
    driver.find_elements(By.CSS_SELECTOR, ".results a")[0].click()
    wait(driver, lambda d: "/" + book + "/" in d.current_url, "a found page")
    errors = security_errors(driver)
    check(not errors, "toolbar: no violation on a page opened from Kiwix's search"
          + ("" if not errors else ": " + errors[0][:300]))

    driver.get(base + "index.html")
    box = wait(driver, lambda d: d.find_elements(By.ID, "kiwixsearchbox"), "the toolbar's search box")[0]
    box.click()
    box.send_keys("Улица")
    wait(driver, lambda d: any(i.is_displayed() for i in d.find_elements(By.CSS_SELECTOR, ".ui-menu-item")),
         "the toolbar's suggestions")
    shots and driver.save_screenshot(os.path.join(shots, "kiwix-toolbar-suggestions-1280.png"))
    suggestion = driver.find_elements(By.CSS_SELECTOR, ".ui-menu-item")[0].text
    box.send_keys(Keys.ARROW_DOWN)
    box.send_keys(Keys.ENTER)
    wait(driver, lambda d: page_name(d.current_url) not in ("", "index.html"), "the suggested page")
    wait(driver, lambda d: d.execute_script("return document.readyState === 'complete';"), "its load")
    check(driver.find_element(By.TAG_NAME, "h1").text,
          "toolbar: the suggestion %r taken with Enter opens %s" % (suggestion, page_name(driver.current_url)))
    logs = security_errors(driver)
    check(not logs, "toolbar: no violation while a suggestion is taken"
          + ("" if not logs else ": " + logs[0][:300]))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--mkdisc", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--shots")
    parser.add_argument("mode", choices=("site", "zim", "toolbar"))
    args = parser.parse_args()

    if not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
        skip("chromium and chromium-driver are needed")
    kiwix_serve = shutil.which("kiwix-serve")
    if args.mode != "site" and not kiwix_serve:
        skip("kiwix-serve (kiwix-tools) is needed")

    work = tempfile.mkdtemp(prefix="web-" + args.mode + "-", dir=args.work)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    disc = os.path.join(work, "disc")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if run([args.mkdisc, disc], env=env).returncode != 0:
        raise Failure("the demo disc was not written")

    server = None
    profile = os.path.join(work, "profile")
    driver = None
    try:
        if args.mode == "site":
            out = os.path.join(work, "site")
            result = run([args.tool, "site", "--no-films", disc, out], env=env)
            check(result.returncode == 0, "the web edition was written")
            driver = start_browser(profile)
            walk(driver, "file://" + out + "/", args.shots, "site", None)
        elif args.mode == "toolbar":
            out = os.path.join(work, "kraeved.zim")
            result = run([args.tool, "zim", "--no-films", disc, out], env=env)
            check(result.returncode == 0, "the ZIM file was written")
            port = free_port()
            server = subprocess.Popen([kiwix_serve, "--address=127.0.0.1", "--port=%d" % port,
                                       "--blockexternal", "--nodatealiases", out],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            root = "http://127.0.0.1:%d/" % port
            wait_for_server(root)
            driver = start_browser(profile)
            toolbar_walk(driver, root, "kraeved", args.shots)
        else:
            out = os.path.join(work, "kraeved.zim")
            result = run([args.tool, "zim", "--no-films", disc, out], env=env)
            check(result.returncode == 0 and os.path.getsize(out) > 0, "the ZIM file was written")
            port = free_port()
            server = subprocess.Popen([kiwix_serve, "--address=127.0.0.1", "--port=%d" % port, out],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            root = "http://127.0.0.1:%d/" % port
            for _ in range(100):
                try:
                    urllib.request.urlopen(root, timeout=1).read()
                    break
                except OSError:
                    time.sleep(0.1)
            book = "kraeved"
            base = root + book + "/"
            check(urllib.request.urlopen(base + "index.html", timeout=5).status == 200,
                  "kiwix-serve serves the main page")

            def kiwix_search(driver):
                # Kiwix's own full-text search, in every form of the word.
                counts = {}
                # "улицам" stands in none of the demo disc's texts: only a stemming index finds it.
                for form in ("улица", "улицы", "улицей", "улицам"):
                    driver.get(root + "search?content=" + book + "&pattern=" + urllib.parse.quote(form))
                    links = driver.find_elements(By.CSS_SELECTOR, ".results a")
                    total = re.search(r"of\s*(?:<[^>]*>\s*)*(\d+)", driver.page_source)
                    counts[form] = int(total.group(1)) if total else len(links)
                    check(links, "kiwix: the search for %s finds %d pages" % (form, counts[form]))
                check(len(set(counts.values())) == 1,
                      "kiwix: every form of the word finds the same pages (%s)" % counts)
                args.shots and driver.save_screenshot(os.path.join(args.shots, "kiwix-search-1280.png"))
                driver.find_elements(By.CSS_SELECTOR, ".results a")[0].click()
                wait(driver, lambda d: "/" + book + "/" in d.current_url, "a found page")
                check(driver.find_element(By.TAG_NAME, "h1").text, "kiwix: a found page opens")
                suggest = urllib.request.urlopen(
                    root + "suggest?content=" + book + "&term=" + urllib.parse.quote("улиц"), timeout=5).read()
                check(b"path" in suggest, "kiwix: the title suggestions answer")

            driver = start_browser(profile)
            walk(driver, base, args.shots, "kiwix", kiwix_search)
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print("FAIL: " + str(e))
        sys.exit(1)
