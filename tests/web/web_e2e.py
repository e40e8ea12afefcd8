"""The web edition in headless Chromium, driven with real key events through the page.

Usage: web_e2e.py SITE_DIR ARTEFACT_DIR [NATIVE_BENCH]

Serves SITE_DIR on 127.0.0.1 and walks a pupil's session: the title and the main screen (the
canvas compared pixel for pixel with the desktop's renderer), a program with Danish letters in
the editor, fast assembly, an assembly error landing in the editor, Run with IND and UD,
Steprun, TAB through the display modes, Save, a reload, Load, upload and download, Print, the
"leave page?" guard, and the page again without the network. Then two tabs saving side by side,
the keypad's digits, an upload over a file, the screen in a table of viewports (CSS px) and on a
touch screen with the key row, the examples and a share link, the text not yet saved recovered
after the browser is killed, and an update of the site taken at the next reload, with the
offline start from the address without its final slash. Screenshots of the title and of
the main screen go to ARTEFACT_DIR, with figures.txt: page load to the title, Run's instructions
a second beside the native benchmark's (NATIVE_BENCH, the breko_bench binary), the size of
the files compressed, and the CPU the page takes while the program waits.
"""
import contextlib, functools, gzip, http.server, json, os, shutil, signal, subprocess, sys, tempfile, threading, time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

TIMEOUT = 30.0  # generous: the machine may be busy


class Failure(Exception):
    pass


@contextlib.contextmanager
def serve(folder, port):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          '.wasm': 'application/wasm', '.js': 'text/javascript',
                          '.webmanifest': 'application/manifest+json'}

        def log_message(self, *args):
            pass
    httpd = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    try:
        yield httpd.server_address[1]
    finally:
        httpd.shutdown()
        httpd.server_close()


def chromium(profile, downloads):
    opts = webdriver.ChromeOptions()
    opts.binary_location = '/usr/bin/chromium'
    # The viewport is shorter than the window by the headless frame: room for 720x400 at scale 1.
    for flag in ('--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--disable-dev-shm-usage', '--window-size=1100,700', '--user-data-dir=' + profile):
        opts.add_argument(flag)
    if os.geteuid() == 0:
        opts.add_argument('--no-sandbox')
    opts.add_experimental_option('prefs', {'download.default_directory': downloads,
                                           'download.prompt_for_download': False})
    opts.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=opts)
    d.set_script_timeout(TIMEOUT)
    d.set_page_load_timeout(TIMEOUT)
    d.execute_cdp_cmd('Page.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
    return d


class Page:
    def __init__(self, driver):
        self.d = driver

    def js(self, script, *args):
        return self.d.execute_script('return ' + script, *args)

    def rows(self):
        return [bytes(self.js('BrekoPage.row(%d)' % y)).decode('cp865') for y in range(25)]

    def screen(self):
        return '\n'.join('|' + r for r in self.rows())

    def poll(self, what, check, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > end:
                raise Failure('waited in vain for %s; the screen:\n%s' % (what, self.screen()))
            time.sleep(0.03)

    def wait_text(self, text, row=None, timeout=TIMEOUT):
        def found():
            rows = self.rows()
            return any(text in r for r in (rows if row is None else [rows[row]]))
        return self.poll(repr(text), found, timeout)

    def wait_js(self, script, timeout=TIMEOUT):
        return self.poll(script, lambda: self.js(script), timeout)

    def keys(self, *keys):
        ActionChains(self.d).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.d).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def type_lines(self, lines):
        for line in lines:
            self.keys(line, Keys.RETURN)

    def canvas(self):
        return self.d.find_element(By.ID, 'screen')


def expect(condition, what, page=None):
    if not condition:
        raise Failure(what + ('' if page is None else '; the screen:\n' + page.screen()))


STORED_NAMES = """
    const done = arguments[arguments.length - 1];
    const open = indexedDB.open('/BREKO');
    open.onsuccess = () => {
      const q = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      q.onsuccess = () => { open.result.close(); done(q.result); };
    };"""


def stored_names(d):
    """The names of the files in the browser's store (IndexedDB) of the page's folder."""
    return [k.split('/')[-1] for k in d.execute_async_script(STORED_NAMES) if k.count('/') == 2]


def start(page, d, url, offered=None):
    """Loads the page and starts the program; `offered`: the answers (j/n) to the questions about
    texts left unsaved, which must then come, one for each."""
    try:
        d.get(url)
    except WebDriverException as e:
        raise Failure('the page %s did not load: %s' % (url, e.msg))
    page.wait_text('TRYK PÅ EN TAST', 23)
    page.keys(' ')
    for i, answer in enumerate(offered or ''):
        page.wait_js('BrekoPage.recoveryTakes === %d' % (i + 1))
        page.wait_text('blev gemt. Hent den? (j/n)')
        page.keys(answer)
    page.wait_text('Afslut', 2)


def save_new(page, lines, name):
    """Types `lines` into the editor of a fresh start and saves them as `name`, a new file."""
    page.keys('e')
    page.wait_text('EDIT', 0)
    page.type_lines(lines)
    page.keys(Keys.ESCAPE, 'f', 's')
    page.wait_text('Save filnavn:')
    page.keys(name, Keys.RETURN)
    page.wait_text('C:%s.BRK' % name, 3)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)


def load(page, name):
    page.keys('f', 'l')
    page.wait_text('Load filnavn:')
    page.keys(name, Keys.RETURN)
    page.poll('a menu after Load', lambda: any(m in page.rows()[0] for m in ('FILE', 'HOVEDMENU')))
    if 'FILE' in page.rows()[0]:
        page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)


def focus_on_screen(page):
    return page.js("document.activeElement === document.getElementById('screen')")


def tabs_and_files(page, d, base, tmp):
    """Two tabs keep each other's files; the keypad types digits; an upload over a file asks."""
    first = d.current_window_handle
    start(page, d, base + '/')
    d.switch_to.new_window('tab')
    second = d.current_window_handle
    start(page, d, base + '/')
    d.switch_to.window(first)
    # The browser reports Num Lock off: the keypad's digits still type digits.
    page.keys('e')
    page.wait_text('EDIT', 0)
    page.keys('; ', Keys.NUMPAD1, Keys.NUMPAD2, Keys.NUMPAD3, Keys.NUMPAD4)
    page.wait_text('; 1234', 5)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    save_new(page, ['', 'A: STOP'], 'AAA')
    d.switch_to.window(second)
    save_new(page, ['B: STOP'], 'BBB')
    # The tab that saved last has not made the store a copy of its own folder.
    d.refresh()
    page.wait_text('TRYK PÅ EN TAST', 23)
    expect({'AAA.BRK', 'BBB.BRK'} <= set(stored_names(d)), "both tabs' files stored: %r" % stored_names(d))
    expect({'AAA.BRK', 'BBB.BRK'} <= set(page.js("Module.FS.readdir('/BREKO')")), 'both files after a reload')
    d.close()
    d.switch_to.window(first)
    # The first tab finds the other's file when it loads.
    load(page, 'BBB')
    page.wait_text('B: STOP', 5)

    # An upload over a file of the same name (in any case) asks first; Nej keeps the pupil's.
    upload = os.path.join(tmp, 'aaa.brk')
    with open(upload, 'wb') as f:
        f.write(b'NY: STOP\r\n')
    aaa = "new TextDecoder().decode(Module.FS.readFile('/BREKO/AAA.BRK'))"
    for answer, kept in (('ask-no', True), ('ask-yes', False)):
        d.find_element(By.ID, 'upload-file').send_keys(upload)
        page.wait_js("document.getElementById('ask').open")
        expect('AAA.BRK' in page.js("document.getElementById('ask-text').textContent"), 'the question names the file')
        d.find_element(By.ID, answer).click()
        page.wait_js("!document.getElementById('ask').open")
        page.poll('the upload answered', lambda: page.js("document.getElementById('status').textContent")
                  .startswith('Ikke hentet' if kept else 'Hentet'))
        expect(('A: STOP' in page.js(aaa)) == kept, 'the file after %s: %r' % (answer, page.js(aaa)))
        page.poll('the keys back on the screen', lambda: focus_on_screen(page))
    expect('aaa.brk' not in page.js("Module.FS.readdir('/BREKO')"), "the upload took the file's own name")


def with_dates(folder, when):
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (when, when))


def update_and_offline(d, page, site, tmp):
    """A site updated is taken at the next reload, all of one version, even where the files are
    dated long ago (the HTTP cache would keep them); offline the address without its final slash
    starts the page too."""
    www = os.path.join(tmp, 'www2')
    folder = os.path.join(www, 'breko')
    shutil.copytree(site, folder)
    with_dates(folder, 978307200)  # 2001
    with serve(www, 0) as port:
        base = 'http://127.0.0.1:%d/breko' % port
        # Opened with the final slash: the browser has never seen the server's redirect.
        start(page, d, base + '/')
        page.wait_js('navigator.serviceWorker.controller !== null')
        old = page.js('BrekoPage.version')
        d.refresh()
        page.wait_text('TRYK PÅ EN TAST', 23)
        # The update: a new version of the page, its script and the program.
        new = old[::-1]
        for name in ('index.html', 'sw.js'):
            path = os.path.join(folder, name)
            with open(path) as f:
                text = f.read()
            with open(path, 'w') as f:
                f.write(text.replace(old, new))
        with open(os.path.join(folder, 'breko_page.js'), 'a') as f:
            f.write('\nBrekoPage.updated = true;\n')
        with_dates(folder, 1009843200)  # 2002
        d.refresh()
        page.wait_text('TRYK PÅ EN TAST', 23)
        expect(page.js('BrekoPage.version') == new and page.js('BrekoPage.updated === true'),
               'the update taken at the next reload')
        loaded = page.js("performance.getEntriesByType('resource').map(e => e.name)"
                         ".filter(n => /breko(_page)?\\.(js|wasm)/.test(n))")
        expect(len(loaded) == 3 and all(('v=' + new) in n for n in loaded), 'one version loaded: %r' % loaded)
        page.poll('the new version alone kept', lambda: d.execute_async_script(
            "caches.keys().then(arguments[arguments.length - 1])") == ['breko-' + new])
    # The server is gone: the address without the final slash starts the page.
    start(page, d, base)
    expect(page.js('BrekoPage.version') == new, 'the new version offline')


# CSS px, device pixels to a CSS pixel, whether a phone or tablet (touch, no mouse).
VIEWPORTS = [
    ('phone, landscape', 844, 390, 3, True),
    ('tablet', 1024, 768, 2, True),
    ('tablet, portrait', 768, 1024, 2, True),
    ('laptop 1366x768, in its window', 1366, 657, 1, False),
    ('projector 1280x800, in its window', 1280, 689, 1, False),
    ('projector 1280x800, full screen', 1280, 800, 1, False),
    ('4K screen', 3840, 2160, 1, False),
    ('4K screen at 200%', 1920, 1080, 2, False),
    ('laptop at 150% zoom', 911, 438, 1.5, False),
    ('laptop at 67% zoom', 2049, 985, 2 / 3, False),
]

SCREEN_BOX = """const r = document.getElementById('screen').getBoundingClientRect();
    const k = document.getElementById('keyrow');
    const kr = k.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height, k.hidden ? null : [kr.left, kr.top, kr.width, kr.height]];"""


def emulate(d, w, h, dpr, touch):
    d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5 if touch else 1})
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                      {'width': w, 'height': h, 'deviceScaleFactor': dpr, 'mobile': touch})


def fitted(page, w, h, dpr):
    """Whether the page has fitted itself to a viewport of w x h CSS px."""
    fw, fh, fdpr = page.js('BrekoPage.fitted')
    return w - 20 <= fw <= w and fh == h and abs(fdpr - dpr) < 1e-6


def tap(d, x, y):
    d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
    d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})


def tap_element(page, d, selector):
    x, y = page.js("(() => { const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                   " return [r.left + r.width / 2, r.top + r.height / 2]; })()", selector)
    tap(d, x, y)


def screens_and_touch(page, d, base, figures):
    """The screen fills every viewport of the table, fully visible and sharp; on a touch device
    the key row and the device's keyboard work the program, and a tap on the title starts it."""
    d.get(base + '/')
    page.wait_text('TRYK PÅ EN TAST', 23)
    try:
        for name, w, h, dpr, touch in VIEWPORTS:
            emulate(d, w, h, dpr, touch)
            page.poll("the page fitted to the %s" % name, lambda: fitted(page, w, h, dpr))
            x, y, sw, sh, row = d.execute_script(SCREEN_BOX)
            w = page.js('BrekoPage.fitted')[0]  # without a scroll bar
            rh = row[3] if row else 0
            expect((row is not None) == touch, '%s: the key row %s' % (name, 'shown' if touch else 'hidden'))
            expect(x >= -0.01 and y >= -0.01 and x + sw <= w + 0.01 and y + sh + rh <= h + 0.01,
                   '%s: the screen (%r) fully visible' % (name, (x, y, sw, sh, rh)))
            limit = min(w / 720, (h - rh) / 400)
            expect(sw / 720 >= 0.9 * limit - 1e-9, '%s: %.3f of the %.3f that fits' % (name, sw / 720, limit))
            device = sw * dpr / 720
            if int(limit * dpr + 1e-9) >= 0.9 * limit * dpr:
                expect(abs(device - round(device)) < 0.01, '%s: whole device pixels (%.3f)' % (name, device))
            figures['scale, %s (device px a VGA pixel)' % name] = round(device, 3)

        # The phone: a tap on the title starts; the device's keyboard types, the key row's keys
        # are the keys.
        emulate(d, 844, 390, 3, True)
        page.poll('the phone layout', lambda: page.js('BrekoPage.fitted')[:2] == [844, 390])
        tap_element(page, d, '#screen')
        page.wait_text('Afslut', 2)
        tap_element(page, d, '#show-keyboard')
        page.wait_js("document.activeElement === document.getElementById('typing')")
        d.execute_cdp_cmd('Input.insertText', {'text': 'e'})
        page.wait_text('EDIT', 0)
        d.execute_cdp_cmd('Input.insertText', {'text': 'A'})
        page.wait_text('A', 5)
        tap_element(page, d, '#keyrow [data-key=ArrowLeft]')
        d.execute_cdp_cmd('Input.insertText', {'text': 'B'})
        page.wait_text('BA', 5)
        expect(page.js("document.activeElement === document.getElementById('typing')"),
               'the device keyboard stays after a key of the row')
        tap_element(page, d, '#keyrow [data-key=Escape]')
        page.wait_text('HOVEDMENU', 0)
    finally:
        d.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
    # Ctrl+[ is ESC, for keyboards without one.
    page.canvas().click()
    page.keys('e')
    page.wait_text('EDIT', 0)
    page.chord(Keys.CONTROL, '[')
    page.wait_text('HOVEDMENU', 0)


def take_offered(page, *lines):
    """Answers j to the question about a text not saved: the editor then holds `lines` from its
    first row, and the text is still unsaved."""
    page.wait_text('blev gemt. Hent den? (j/n)')
    page.keys('j')
    for row, line in enumerate(lines, 5):
        page.wait_text(line, row)
    expect(page.js('BrekoPage.unsaved()'), 'the text taken is unsaved', page)


def kill_browser(d, profile):
    """Ends the browser this test started as a crash would: its processes (found by the profile
    given them) killed at once."""
    out = subprocess.run(['pgrep', '-f', '--', '--user-data-dir=' + profile], capture_output=True, text=True).stdout
    for pid in (int(p) for p in out.split()):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    with contextlib.suppress(Exception):
        d.quit()


def recovery_after_a_crash(base, tmp, downloads):
    """The text not yet saved survives the browser process killed, and the next visit offers
    it with the desktop's question."""
    profile = os.path.join(tmp, 'crash-profile')
    d = chromium(profile, downloads)
    page = Page(d)
    try:
        start(page, d, base + '/')
        page.keys('e')
        page.wait_text('EDIT', 0)
        page.type_lines(['; IKKE GEMT', 'X: STOP'])
        page.wait_text('X: STOP', 6)
        page.wait_js('BrekoPage.recoveryWrites > 0 && BrekoPage.recoverySettled')
    finally:
        kill_browser(d, profile)
    d = chromium(profile, downloads)
    page = Page(d)
    try:
        d.get(base + '/')
        page.wait_text('TRYK PÅ EN TAST', 23)
        page.keys(' ')
        page.wait_text('Der er en tekst, som ikke')
        take_offered(page, '; IKKE GEMT', 'X: STOP')
        # A second tab does not take the text from the live tab that holds it.
        page.wait_js('BrekoPage.recoverySettled')
        d.switch_to.new_window('tab')
        start(page, d, base + '/')
        expect('Hent den?' not in page.screen(), 'a live tab keeps its text', page)
    finally:
        d.quit()


def examples_and_links(page, d, base, offered=None):
    """An example opens with a click; a link made of the text opens it in another tab as an
    unsaved text under the file's name, and no server sees it. `offered`: as for start()."""
    start(page, d, base + '/', offered)
    page.js("document.getElementById('examples').focus(), 1")
    page.poll('the examples listed', lambda: 'GANGE.BRK' in page.js(
        "Array.from(document.getElementById('examples').options, o => o.value)"))
    page.js("document.getElementById('examples').value = 'GANGE.BRK', 1")
    d.find_element(By.ID, 'open-example').click()
    page.wait_text('; X gange Y: læg X til', 5)
    page.poll('a menu after Load', lambda: any(m in page.rows()[0] for m in ('FILE', 'HOVEDMENU')))
    page.poll('the keys back on the screen', lambda: focus_on_screen(page))
    if 'FILE' in page.rows()[0]:
        page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    # A line of the pupil's own, unsaved, goes with the link.
    page.keys('e')
    page.wait_text('EDIT', 0)
    page.keys(Keys.RETURN, Keys.UP, '; DELT')
    page.wait_text('; DELT', 5)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    d.find_element(By.ID, 'share').click()
    link = page.wait_js('BrekoPage.shared')
    expect('#tekst=' in link and link.startswith(base + '/'), 'a link with the text in its fragment: %r' % link[:80])
    first = d.current_window_handle
    d.switch_to.new_window('tab')
    d.get(link)
    page.wait_text('TRYK PÅ EN TAST', 23)
    expect(page.js('location.hash') == '', 'the fragment taken off the address')
    page.keys(' ')
    take_offered(page, '; DELT', '; X gange Y: læg X til')
    # Under its file's name, as the file menu shows it.
    page.keys('f')
    page.wait_text('GANGE.BRK', 3)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    d.close()
    d.switch_to.window(first)


def native_instructions_per_second(bench):
    """Run on the in-memory console with the full binary display, frames presented: the median
    of three, as the browser's figure is."""
    if not bench or not os.path.exists(bench):
        return None
    out = subprocess.run([bench, '--benchmark_filter=BM_RunFullDisplayPresented/CountingLoop_bin',
                          '--benchmark_format=json', '--benchmark_min_time=0.5',
                          '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true'],
                         capture_output=True, text=True, check=True).stdout
    return next(b['items_per_second'] for b in json.loads(out)['benchmarks']
                if b.get('aggregate_name') == 'median')


def compressed_size(site):
    total = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def busy_cpu(d, seconds=1):
    """The page's main-thread busy time over `seconds`, in % of one core."""
    d.execute_cdp_cmd('Performance.enable', {})
    busy = lambda: next(m['value'] for m in d.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
                        if m['name'] == 'TaskDuration')
    before = busy()
    time.sleep(seconds)
    return round(100 * (busy() - before) / seconds, 2)


def session(page, d, base, artefacts, figures, downloads):
    # --- the title screen, and how long the page takes to show it
    d.get(base + '/')
    page.wait_js('BrekoPage.firstWait')
    page.wait_text('TRYK PÅ EN TAST', 23)
    figures['page load to the title screen (ms)'] = round(page.js('BrekoPage.firstWait'))
    page.poll('the title drawn', lambda: page.js('BrekoPage.differingPixels()') == 0)
    page.canvas().screenshot(os.path.join(artefacts, 'title.png'))
    page.poll('the title in the live region',
              lambda: 'TRYK PÅ EN TAST' in page.js("document.getElementById('said').textContent"))

    # --- the main screen in binary mode, pixel for pixel as the desktop draws it
    page.keys(' ')
    page.wait_text('Afslut', 2)
    expect('BINÆR' in page.rows()[0], 'binary mode at the start', page)
    page.poll('the canvas to equal the desktop renderer',
              lambda: page.js('BrekoPage.differingPixels()') == 0)
    page.canvas().screenshot(os.path.join(artefacts, 'main_binary.png'))

    # --- the keyboard alone reaches the buttons: Shift+TAB leaves the screen (TAB is the
    # program's), TAB goes on through the buttons, and a click on the screen comes back
    page.chord(Keys.SHIFT, Keys.TAB)
    page.wait_js("document.activeElement === document.getElementById('fullscreen')")
    page.keys(Keys.TAB)
    page.wait_js("document.activeElement === document.getElementById('upload')")
    page.keys('e')  # a key on a button is the button's, not the program's
    expect('HOVEDMENU' in page.rows()[0], 'keys on the buttons stay there', page)
    page.canvas().click()
    page.wait_js("document.activeElement === document.getElementById('screen')")
    page.poll('the title in the live region',
              lambda: 'HOVEDMENU' in page.js("document.getElementById('said').textContent"))

    # --- idle: no CPU while the program waits (the cursor is hidden on the menu). The limits
    # are generous, for a loaded machine; a page that polls takes a whole core.
    cpu = figures['idle CPU at the main menu (% of one core, 1 s)'] = busy_cpu(d)
    expect(cpu < 20, f'idle at the main menu, the page took {cpu} % of a core')

    # --- full screen (with Keyboard Lock where the browser has it); keys still reach the program
    d.find_element(By.ID, 'fullscreen').click()
    page.wait_js('document.fullscreenElement !== null')
    expect(page.js("document.getElementById('status').textContent") == '', 'full screen without complaint')
    page.keys('e')
    page.wait_text('EDIT', 0)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    page.js('document.exitFullscreen().then(() => 1)')
    page.wait_js('document.fullscreenElement === null')

    # --- a program with Danish letters; an assembly error lands in the editor at its place
    page.keys('e')
    page.wait_text('EDIT', 0)
    cpu = figures['idle CPU in the editor, cursor blinking (% of one core, 1 s)'] = busy_cpu(d)
    expect(cpu < 20, f'idle in the editor, the page took {cpu} % of a core')
    page.type_lines(['; Tæller: æøå ÆØÅ', 'LØKKE: IND TAL', 'UD TAL 3', 'STOP', 'TAL = 0'])
    page.wait_text('; Tæller: æøå ÆØÅ', 5)
    page.wait_text('LØKKE: IND TAL', 6)
    page.keys(Keys.ESCAPE, 'b', 'h')
    page.wait_text('Forkert linieafslutning')
    # A box's message is given to assistive technology as text.
    page.poll('the message in the live region',
              lambda: 'Forkert linieafslutning' in page.js("document.getElementById('said').textContent"))
    # The triangle (code 11h) marks the faulty line.
    page.poll('the error marker', lambda: page.js('BrekoPage.row(7)[22]') == 0x11)
    page.keys(Keys.ESCAPE)
    page.wait_text('EDIT', 0)
    # Line 3 of the text is screen row 8; the stray "3" is in column 8 (both 0-based here).
    page.poll('the cursor on the error', lambda: page.js('BrekoPage.cursor()') == [7, 7])

    # --- mended, fast assembly
    page.keys(Keys.DELETE)
    page.wait_text('UD TAL  ', 7)
    page.keys(Keys.ESCAPE, 'b', 'h')
    page.wait_text('Assemblering afsluttet uden fejl')
    page.keys(' ')
    page.wait_text('Afslut', 2)

    # --- Run with IND and UD
    page.keys('r')
    page.wait_text('IND venter på tal')
    page.keys('42', Keys.RETURN)
    page.wait_text('Maskinkodeprogram afsluttet')
    expect(any('42' in r[24:44] for r in page.rows()[11:20]), 'UD shows 42 on the output screen', page)
    page.keys(Keys.ESCAPE)
    page.wait_text('Afslut', 2)

    # --- Steprun: one instruction a key; TAB through the display modes
    page.keys('s')
    page.wait_text('STEPRUN', 0)
    def cell0():  # memory cell 0 as the display shows it
        r = page.rows()[5]
        return r[r.index('│', 44) + 1:r.index('│', 44) + 13]
    modes = [('symbolic', lambda: 'IND   31' in cell0()),
             ('decimal', lambda: cell0().strip().isdigit()),
             ('binary', lambda: all(ord(c) > 0x80 for c in cell0()))]
    for name, shown in modes:
        page.keys(Keys.TAB)
        page.poll('TAB to the %s display' % name, shown)
    page.keys(' ')
    page.wait_text('IND venter på tal')
    page.keys('7', Keys.RETURN)
    page.wait_text('udfør næste ordre')
    expect('1>' in page.rows()[6], 'one step: P on cell 1', page)
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)

    # --- Save; the page asks before it is left with unsaved text, not after the save
    expect(page.js('BrekoPage.unsaved()'), 'typed text counts as unsaved', page)
    expect(page.js("(() => { const e = new Event('beforeunload', {cancelable: true});"
                   " dispatchEvent(e); return e.defaultPrevented; })()"),
           'leaving with unsaved text is asked about')
    # A save the browser refuses (its storage full) is the program's own error box, and the
    # text stays unsaved.
    page.js("(() => { const files = Module.brekoFiles, real = files.store;"
            " files.store = () => { files.store = real; return Promise.resolve(1); }; return 1; })()")
    page.keys('f', 's')
    page.wait_text('Save filnavn:')
    page.keys('PRØVE', Keys.RETURN)
    page.wait_text('Fejl under skrivning på fil')
    page.keys(Keys.ESCAPE)
    expect(page.js('BrekoPage.unsaved()'), 'a failed save leaves the text unsaved', page)
    page.keys('s')
    page.wait_text('Save filnavn:')
    # A failed save leaves no name behind: it is typed again.
    page.keys('PRØVE', Keys.RETURN)
    # The browser's file is there (not yet kept): it is replaced after a question.
    page.wait_text('╔═══')
    page.keys('j')
    page.wait_text('FILE', 0)
    page.wait_text('C:PRØVE.BRK', 3)
    expect(not page.js('BrekoPage.unsaved()'), 'saved text counts as saved', page)
    # Right after the save the list offers the file saved, and no temporary file; the
    # download downloads it, and the keys go back to the screen.
    names = page.js("Array.from(document.getElementById('files').options, o => o.textContent)")
    expect(not any(n.startswith('.') for n in names), 'no temporary file in the list: %r' % names)
    expect(page.js("document.getElementById('files').value").endswith('/PRØVE.BRK'), 'the file saved chosen')
    d.find_element(By.ID, 'download').click()
    saved = os.path.join(downloads, 'PRØVE.BRK')
    page.poll('the download after the save', lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)
    page.poll('the keys back on the screen', lambda: focus_on_screen(page))
    page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    page.poll('the download finished', lambda: not any(n.endswith('.crdownload') for n in os.listdir(downloads)))
    os.remove(saved)

    # --- a reload starts afresh; Load finds the file in the browser's storage
    d.refresh()
    page.wait_text('TRYK PÅ EN TAST', 23)
    page.keys(' ')
    page.wait_text('Afslut', 2)
    expect('Tæller' not in page.screen(), 'a fresh start after the reload', page)
    page.keys('f', 'l')
    page.wait_text('Load filnavn:')
    page.keys('prøve', Keys.RETURN)
    page.wait_text('; Tæller: æøå ÆØÅ', 5)
    page.wait_text('LØKKE: IND TAL', 6)

    # --- download the loaded file; upload a program and run it
    page.poll('the loaded file offered', lambda: page.js("document.getElementById('files').value")
              .endswith('/PRØVE.BRK'))
    d.find_element(By.ID, 'download').click()
    saved = os.path.join(downloads, 'PRØVE.BRK')
    page.poll('the download', lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)
    with open(saved, 'rb') as f:
        expect('; Tæller: æøå ÆØÅ'.encode('cp865') in f.read(), 'the downloaded file holds the text')

    loop = os.path.join(os.path.dirname(downloads), 'TÆLLER.BRK')
    with open(loop, 'wb') as f:
        f.write('\r\n'.join(['LØKKE: HENT TAL', 'ADD EN', 'GEM TAL', 'HOP LØKKE', 'TAL = 0', 'EN = 1', ''])
                .encode('cp865'))
    d.find_element(By.ID, 'upload-file').send_keys(loop)
    page.poll('the upload', lambda: 'Hentet: TÆLLER.BRK' in page.js("document.getElementById('status').textContent"))
    page.canvas().click()
    page.keys('f', 'l')
    page.wait_text('Load filnavn:')
    page.keys('TÆLLER', Keys.RETURN)
    page.wait_text('LØKKE: HENT TAL', 5)
    page.poll('a menu after Load', lambda: any(m in page.rows()[0] for m in ('FILE', 'HOVEDMENU')))
    if 'FILE' in page.rows()[0]:
        page.keys(Keys.ESCAPE)
    page.wait_text('HOVEDMENU', 0)
    page.keys('b', 'h')
    page.wait_text('Assemblering afsluttet uden fejl')
    page.keys(' ')
    page.wait_text('Afslut', 2)

    # --- Run's speed: instructions a second, after a warm-up (V8 optimises hot code late)
    page.keys('r')
    page.wait_text('MELLEMRUM: pause')
    time.sleep(2)
    rates = []
    for _ in range(3):
        p0, t0 = page.js('[BrekoPage.polls(), performance.now()]')
        time.sleep(2)
        p1, t1 = page.js('[BrekoPage.polls(), performance.now()]')
        rates.append(((p1 - p0) % 2**32) * 1000 / (t1 - t0))
    figures['Run in the browser (instr/s)'] = round(sorted(rates)[1])
    frames0, t0 = page.js('[BrekoPage.frames, performance.now()]')
    time.sleep(1)
    frames1, t1 = page.js('[BrekoPage.frames, performance.now()]')
    fps = figures['frames drawn a second during Run'] = round((frames1 - frames0) * 1000 / (t1 - t0))
    # At most 60 are drawn a second (a little more for the clock's edges), and Run draws.
    expect(0 < fps <= 65, f'{fps} frames a second during Run')
    # A slowed Run waits between instructions without taking the CPU.
    page.keys('-', '-')
    page.wait_text('fart 100/s')
    cpu = figures['CPU during Run at 100 instructions a second (% of one core, 1 s)'] = busy_cpu(d)
    expect(cpu < 25, f'Run at 100/s took {cpu} % of a core')
    # ESC stops it at once, with the page responsive all along.
    t0 = time.monotonic()
    page.keys(Keys.ESCAPE)
    page.wait_text('afbrudt')
    ms = figures['ESC to the stopped Run (ms)'] = round(1000 * (time.monotonic() - t0))
    # The round trip includes the driver's; a Run that read its keys only now and then would
    # take seconds.
    expect(ms < 3000, f'ESC took {ms} ms to stop the Run')
    page.keys(' ')
    page.wait_text('Afslut', 2)

    # --- Print opens the listing as a page of its own and asks the browser to print it
    main = d.current_window_handle
    page.keys('p')
    page.poll('the print page', lambda: len(d.window_handles) == 2)
    page.wait_js('BrekoPage.printed')
    d.switch_to.window([h for h in d.window_handles if h != main][0])
    listing = d.find_element(By.TAG_NAME, 'pre').text
    expect(d.title == 'BREKO udskrift', 'the print page\'s title: %r' % d.title)
    expect('LØKKE: HENT TAL' in listing and 'EN = 1' in listing, 'the listing printed: %r' % listing)
    d.close()
    d.switch_to.window(main)

    # --- nothing unsaved (the text was loaded): the page is left without a question
    expect(not page.js("(() => { const e = new Event('beforeunload', {cancelable: true});"
                       " dispatchEvent(e); return e.defaultPrevented; })()"),
           'leaving with everything saved is not asked about')
    page.wait_js('navigator.serviceWorker.controller !== null')


def main():
    site, artefacts = sys.argv[1], sys.argv[2]
    bench = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(artefacts, exist_ok=True)
    figures = {}
    figures['transferred, gzip -9 (bytes)'] = compressed_size(site)
    with tempfile.TemporaryDirectory(prefix='breko-web-') as tmp:
        downloads = os.path.join(tmp, 'downloads')
        os.makedirs(downloads)
        # IndexedDB belongs to the origin, port included: the reload and the offline start must
        # see the same port.
        # Served under a sub-path, as from a school's web server.
        root = os.path.join(tmp, 'www')
        os.makedirs(root)
        os.symlink(os.path.abspath(site), os.path.join(root, 'breko'))
        d = chromium(os.path.join(tmp, 'profile'), downloads)
        page = Page(d)
        try:
            with serve(root, 0) as port:
                base = 'http://127.0.0.1:%d/breko' % port
                session(page, d, base, artefacts, figures, downloads)
                tabs_and_files(page, d, base, tmp)
                screens_and_touch(page, d, base, figures)
                # The touch test left its text unsaved when the page was left.
                examples_and_links(page, d, base, offered='n')
                recovery_after_a_crash(base, tmp, downloads)
            # --- the server is gone: the service worker's copy starts the program, files and all,
            # and offers the texts the link test left unsaved in its two tabs
            start(page, d, base + '/', offered='nn')
            expect('PRØVE.BRK' in page.js("Module.FS.readdir('/BREKO')"), 'the files offline too')
            update_and_offline(d, page, site, tmp)
        except Failure as e:
            print('FAIL:', e)
            for entry in d.get_log('browser')[-20:]:
                print('browser:', entry.get('message', '')[:300])
            return 1
        finally:
            d.quit()
    native = native_instructions_per_second(bench)
    if native:
        figures['Run, native memory console (instr/s)'] = round(native)
        figures['Run, browser / native'] = round(figures['Run in the browser (instr/s)'] / native, 3)
    with open(os.path.join(artefacts, 'figures.txt'), 'w') as f:
        for k, v in figures.items():
            f.write('%s: %s\n' % (k, v))
            print('%s: %s' % (k, v))
    return 0


if __name__ == '__main__':
    sys.exit(main())
