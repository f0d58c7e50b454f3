// The dialogue view in a real browser: Debian's chromium, headless, driven
// by playwright-core over a local server of the site that make web builds.
//
// Every run of the end-to-end tests' computations is typed into the page's
// terminal and its screen compared with the same expected screen; the
// parameter file is put in through the page's load button and read back
// through its download button, and each ending is said in words. Then: the
// loading message before the program, Ctrl+C copying a selection without
// breaking the run, the file kept across a reload, the graph's pixels
// against the golden image, a click and a key ending it, and new runs with
// the network gone. At a phone's size, with touch: the font fitted to the
// width, the hint to turn the phone, and a run paged with the page's buttons.
//
//   node PageTest.mjs --site build-web --cases build/tests/web/web_page_cases
//        --chromium /usr/bin/chromium --golden tests/graphics/typical_balance_graph.png
//        [--screenshot web-page.png]
//
// Exits 77 (skipped) with the reason when something it needs is missing;
// with --require it fails instead.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { check, checkAccessible, desktop, finish, launch, option, phone, requirements, serve, source } from "./PageSite.mjs";

const casesProgram = option("cases");
const goldenPath = option("golden", path.join(source, "tests/graphics/typical_balance_graph.png"));
const screenshotPath = option("screenshot");
const { chromium, axePath } = requirements();

const cases = JSON.parse(execFileSync(casesProgram, { encoding: "utf8" }));
const byName = new Map(cases.map((c) => [c.name, c]));

const server = await serve();
const url = server.url;

// A Czech browser: the page speaks Czech from the start.
const browser = await launch(chromium, {
    ...desktop,
    locale: "cs-CZ",
    permissions: ["clipboard-read", "clipboard-write"],
});
const context = browser.context;
let page = context.pages()[0] ?? (await context.newPage());
const pageErrors = [];
page.on("pageerror", (error) => pageErrors.push(String(error)));

// ---- the terminal as the tests see it

// Every write the program made, parsed; then the 25 rows (trailing blanks
// off), the cursor from 1, and the run's status.
async function terminalState() {
    return page.evaluate(async () => {
        const terminal = window.kyvadlo.terminal;
        await new Promise((resolve) => terminal.write("", resolve));
        const buffer = terminal.buffer.active;
        const rows = [];
        for (let i = 0; i < terminal.rows; ++i) {
            rows.push(buffer.getLine(buffer.baseY + i).translateToString(true).replace(/ +$/, ""));
        }
        return {
            rows,
            cursor: { row: buffer.cursorY + 1, column: buffer.cursorX + 1 },
            status: window.kyvadlo.status,
        };
    });
}

// An expected row may hold "<where>" for any text that is not empty.
function rowMatches(actual, expected) {
    const at = expected.indexOf("<where>");
    if (at < 0) {
        return actual === expected;
    }
    const before = expected.slice(0, at);
    const after = expected.slice(at + "<where>".length);
    return actual.length > before.length + after.length && actual.startsWith(before) && actual.endsWith(after);
}

function screenDifference(state, expected) {
    const lines = [];
    for (let i = 0; i < expected.rows.length; ++i) {
        if (!rowMatches(state.rows[i], expected.rows[i])) {
            lines.push(`  row ${i + 1}: expected "${expected.rows[i]}"\n          actual "${state.rows[i]}"`);
        }
    }
    if (state.cursor.row !== expected.cursor.row || state.cursor.column !== expected.cursor.column) {
        lines.push(`  cursor expected ${JSON.stringify(expected.cursor)}, actual ${JSON.stringify(state.cursor)}`);
    }
    return lines.join("\n");
}

async function waitFor(predicate, what, timeoutMs = 10000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
        const state = await terminalState();
        if (predicate(state)) {
            return state;
        }
        if (Date.now() > until) {
            throw new Error(`timed out waiting for ${what}; the screen:\n${state.rows.join("\n")}`);
        }
        await page.waitForTimeout(20);
    }
}

// The first question as the expected screens have it (the break there shows
// it with "^C" after it).
const firstQuestion = byName.get("page/break_at_first_question").rows[0].replace(/\^C$/, "");
const waitForStart = () => waitFor((s) => s.status === null && s.rows[0] === firstQuestion, "the first question");
const waitForEnd = () => waitFor((s) => s.status !== null, "the end of the run");

// Keys as the keyboard gives them: Enter, Backspace, Page Up and Down and
// Ctrl-C as keys, everything else typed.
const namedKeys = new Map([
    ["\r", "Enter"],
    ["\x7f", "Backspace"],
    ["\x1b[5~", "PageUp"],
    ["\x1b[6~", "PageDown"],
]);
// With `touch`, Enter and Page Up and Down are the page's buttons, tapped.
const touchButtons = new Map([
    ["\r", "enter"],
    ["\x1b[5~", "page-up"],
    ["\x1b[6~", "page-down"],
]);
async function typeKeys(keys, { touch = false } = {}) {
    let i = 0;
    while (i < keys.length) {
        const named = [...namedKeys.keys()].find((k) => keys.startsWith(k, i));
        if (named && touch && touchButtons.has(named)) {
            await page.tap(`#touch-keys [data-key-bytes="${touchButtons.get(named)}"]`);
            i += named.length;
        } else if (named) {
            await page.keyboard.press(namedKeys.get(named));
            i += named.length;
        } else if (keys[i] === "\x03") {
            // The break drops keys not read yet: let the typed ones arrive.
            await page.waitForTimeout(300);
            await page.keyboard.press("Control+C");
            i += 1;
        } else {
            await page.keyboard.type(keys[i]);
            i += 1;
        }
    }
}

// ---- the parameter file through the page's buttons

function bytesOf(text) {
    return Buffer.from([...text].map((c) => c.charCodeAt(0)));
}

async function loadFile(text) {
    await page.evaluate(() => {
        document.getElementById("note").textContent = "";
    });
    await page.setInputFiles("#load-file", { name: "Kyvadlo.Dat", mimeType: "application/octet-stream", buffer: bytesOf(text) });
    await page.waitForFunction(() => document.getElementById("note").textContent.includes("nahrán"));
}

// The file's bytes as the download button gives them; null when the page
// says there is none.
async function downloadFile() {
    await page.evaluate(() => {
        document.getElementById("note").textContent = "";
    });
    const download = page.waitForEvent("download", { timeout: 5000 }).catch(() => null);
    await page.click("#download");
    const got = await download;
    if (got === null) {
        return null;
    }
    check(got.suggestedFilename() === "Kyvadlo.Dat", "the download is named Kyvadlo.Dat", got.suggestedFilename());
    return fs.readFileSync(await got.path());
}

async function newRun() {
    const ended = await page.evaluate(() => window.kyvadlo.status !== null);
    if (ended) {
        check(await page.isVisible("#restart"), "the page offers to start again after the end");
        await page.click("#restart");
    }
    await waitForStart();
}

async function runCase(c, { file = c.file, load = true, touch = false } = {}) {
    await newRun();
    if (load && file !== null) {
        await loadFile(file);
    }
    await typeKeys(c.keys, { touch });
    let state;
    try {
        state = await waitForEnd();
    } catch (error) {
        check(false, `${c.name}: the run ends`, error.message);
        await page.reload();  // the next case starts afresh
        await waitForStart();
        return null;
    }
    const difference = screenDifference(state, c);
    check(difference === "", `${c.name}: the screen`, difference);
    check(state.status === c.status, `${c.name}: the status`, `expected ${c.status}, actual ${state.status}`);
    const ending = await page.textContent("#end-text");
    check(
        ending.includes(`(status ${c.status})`) && ending.replace(/\(status -?\d+\)/, "").trim().split(/\s+/).length >= 2,
        `${c.name}: the ending says in words what happened, beside its status`,
        ending,
    );
    const after = await downloadFile();
    const expected = c.fileAfter === null ? null : bytesOf(c.fileAfter);
    check(
        (after === null && expected === null) || (after !== null && expected !== null && after.equals(expected)),
        `${c.name}: Kyvadlo.Dat after the run`,
        `expected ${JSON.stringify(c.fileAfter)}, actual ${after === null ? "none" : JSON.stringify(after.toString("latin1"))}`,
    );
    return state;
}

// ---- the graph

async function pictureState() {
    return page.evaluate(() => {
        const canvas = document.getElementById("graph");
        return {
            shown: !canvas.hidden,
            width: canvas.width,
            height: canvas.height,
            cssWidth: canvas.getBoundingClientRect().width,
            cssHeight: canvas.getBoundingClientRect().height,
            ratio: window.devicePixelRatio,
        };
    });
}

// Pixels of the canvas that differ from the golden image, decoded by the
// browser's own PNG reader.
async function pictureDifference(goldenBase64) {
    return page.evaluate(async (png) => {
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const golden = document.createElement("canvas");
        golden.width = image.width;
        golden.height = image.height;
        const goldenContext = golden.getContext("2d");
        goldenContext.drawImage(image, 0, 0);
        const want = goldenContext.getImageData(0, 0, image.width, image.height).data;
        const canvas = document.getElementById("graph");
        const have = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        if (want.length !== have.length) {
            return { size: `${canvas.width}x${canvas.height} against ${image.width}x${image.height}`, pixels: -1 };
        }
        let pixels = 0;
        for (let i = 0; i < want.length; i += 4) {
            if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2] || have[i + 3] !== 255) {
                pixels += 1;
            }
        }
        return { size: "", pixels };
    }, goldenBase64);
}

// The terminal, scaled as a whole, fills the room above the page's buttons
// in one direction and fits in the other; the page may take a moment after
// the window changed.
async function checkTerminalFits(what) {
    let fit;
    let ok = false;
    for (const until = Date.now() + 5000; !ok && Date.now() < until; ) {
        fit = await page.evaluate(() => {
            const room = document.getElementById("screen").getBoundingClientRect();
            const box = document.getElementById("terminal").getBoundingClientRect();
            return { room: [room.left, room.top, room.right, room.bottom], box: [box.left, box.top, box.right, box.bottom] };
        });
        const [left, top, right, bottom] = fit.room;
        const [l, t, r, b] = fit.box;
        const inside = l >= left - 1 && t >= top - 1 && r <= right + 1 && b <= bottom + 1;
        const fills = r - l >= 0.97 * (right - left) || b - t >= 0.97 * (bottom - top);
        ok = inside && fills;
        if (!ok) {
            await page.waitForTimeout(50);
        }
    }
    check(ok, `the terminal is scaled to fit ${what}`, JSON.stringify(fit));
}

async function graphRun(end, goldenBase64, expectedScale) {
    await newRun();
    await typeKeys("n\rn\r1\r300\r1\r");
    await page.waitForFunction(() => !document.getElementById("graph").hidden, null, { timeout: 10000 });
    const picture = await pictureState();
    check(picture.width === 640 && picture.height === 480, "the canvas has 640 x 480 pixels", JSON.stringify(picture));
    const scale = (picture.cssWidth * picture.ratio) / 640;
    check(
        scale === expectedScale && picture.cssHeight * picture.ratio === 480 * scale,
        `the picture is scaled by ${expectedScale} whole device pixels`,
        JSON.stringify(picture),
    );
    const placed = await page.evaluate(() => {
        const room = document.getElementById("screen").getBoundingClientRect();
        const box = document.getElementById("graph").getBoundingClientRect();
        return {
            inside: box.left >= room.left - 0.5 && box.top >= room.top - 0.5 && box.right <= room.right + 0.5 && box.bottom <= room.bottom + 0.5,
            covered: getComputedStyle(document.getElementById("screen"), "::after").backgroundColor,
        };
    });
    check(placed.inside && placed.covered === "rgb(0, 0, 0)", "the picture lies within its room, over a black backdrop that hides the terminal's text", JSON.stringify(placed));
    const difference = await pictureDifference(goldenBase64);
    check(difference.size === "" && difference.pixels === 0, "the graph's pixels are the golden image's",
          `${difference.size} ${difference.pixels} pixels differ`);
    await page.waitForTimeout(200);
    check((await pictureState()).shown && (await terminalState()).status === null, "the graph stays until it is ended");
    await end();
    await page.waitForFunction(() => document.getElementById("graph").hidden, null, { timeout: 5000 });
    const state = await waitForEnd();
    check(state.status === 0, "the run ends with 0 after the graph", `status ${state.status}`);
}

// ---- the page around the program

// The loading message stands from the first paint, before any script has
// run, and gives way to the program's first words.
async function checkLoading() {
    const slow = await context.newPage();
    let release;
    const held = new Promise((resolve) => {
        release = resolve;
    });
    await slow.route("**/kyvadlo.js", async (route) => {
        await held;
        await route.continue();
    });
    await slow.goto(url, { waitUntil: "domcontentloaded" });
    const before = await slow.evaluate(() => {
        const loading = document.getElementById("loading");
        return { shown: !loading.hidden && loading.getBoundingClientRect().height > 0, text: loading.textContent, heading: document.querySelector("h1").textContent };
    });
    check(before.shown && before.text.includes("Nahrávám"), "a loading message shows while the program loads", JSON.stringify(before));
    check(before.heading.length > 0 && (await slow.textContent("#what-to-do")).includes("Enter"), "the page has a heading and says what to do");
    release();
    await slow.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 10000 });
    await slow.close();
}

// Text selected in the terminal and Ctrl+C: the text on the clipboard, the
// run going on; Ctrl+C without a selection stays the break.
async function checkCopy() {
    await newRun();
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await page.evaluate(() => window.kyvadlo.terminal.select(0, 0, 10));
    await page.keyboard.press("Control+C");
    await page.waitForTimeout(200);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    check(copied === "Matematick", "Ctrl+C with a selection copies it", JSON.stringify(copied));
    const state = await terminalState();
    check(state.status === null && state.rows[0] === firstQuestion, "Ctrl+C with a selection does not break the run", JSON.stringify(state.rows[0]));
    // Cmd+C, as a Mac's keyboard copies.
    await page.evaluate(() => window.kyvadlo.terminal.select(12, 0, 6));
    await page.keyboard.press("Meta+C");
    await page.waitForTimeout(200);
    const byCommand = await page.evaluate(() => navigator.clipboard.readText());
    check(byCommand === "aparat" && (await terminalState()).status === null, "Cmd+C with a selection copies it too", JSON.stringify(byCommand));
    await page.evaluate(() => window.kyvadlo.terminal.clearSelection());
    await page.keyboard.press("Control+C");
    const ended = await waitForEnd();
    check(ended.status === 255, "Ctrl+C without a selection breaks the run", `status ${ended.status}`);
    // After the end the screen can still be copied.
    await page.evaluate(() => window.kyvadlo.terminal.select(0, 0, 11));
    await page.focus("#terminal textarea");
    await page.keyboard.press("Control+C");
    await page.waitForTimeout(200);
    const after = await page.evaluate(() => navigator.clipboard.readText());
    check(after === firstQuestion.slice(0, 11), "after the end, Ctrl+C copies the selection", JSON.stringify(after));
}

// The dialogue's edition chosen on the page: the run starts again in it,
// and the original comes back with its own first question.
async function checkEditions() {
    await newRun();
    const runs = await page.evaluate(() => window.kyvadlo.runs);
    await page.selectOption("#edition", "en");
    await page.waitForFunction((n) => window.kyvadlo.runs === n + 1, runs, { timeout: 10000 });
    const english = await waitFor(
        (s) => s.status === null && /[a-z]{4}/.test(s.rows[0]) && s.rows[0] !== firstQuestion,
        "the first question in English",
    );
    check(english.rows[0].length > 0, "choosing an edition starts the dialogue again in it", english.rows[0]);
    await page.selectOption("#edition", "cs");
    const czech = await waitFor((s) => s.status === null && /[áčěíóšůúýž]/.test(s.rows[0]), "the first question in Czech with diacritics");
    check(czech.rows[0] !== english.rows[0], "the Czech edition shows its letters with diacritics", czech.rows[0]);
    await page.selectOption("#edition", "original");
    await waitForStart();
    check((await page.evaluate(() => window.kyvadlo.edition)) === "original", "the original edition is back");
}

// ---- the runs

try {
    await checkLoading();
    await page.goto(url);
    await waitForStart();
    check(await page.evaluate(() => window.kyvadlo.terminal.cols === 80 && window.kyvadlo.terminal.rows === 25),
          "the terminal is 80 x 25");
    check(await page.evaluate(() => document.documentElement.lang === "cs" && document.getElementById("tab-lab").textContent === "Laboratoř"),
          "a Czech browser gets the page in Czech");
    check((await downloadFile()) === null, "a fresh browser has no Kyvadlo.Dat");

    // The parameters typed in are saved, 76 bytes as on disk, and kept
    // across a reload: the next run loads them.
    await runCase(byName.get("page/typed_in_and_saved"));
    if (screenshotPath) {
        await page.screenshot({ path: screenshotPath });
    }
    await checkAccessible(page, axePath, "the dialogue view");
    await page.reload();
    await waitForStart();
    const speed = byName.get("bullet_speed/angle_without_drag");
    const saved = byName.get("page/typed_in_and_saved").fileAfter;
    await runCase({ ...speed, name: "after a reload", fileAfter: saved }, { load: false });
    await checkCopy();
    await checkEditions();

    // The page's files kept for a visit without network.
    check(await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return true;
    }), "the page keeps its files in the browser");

    // No network from here on: every new run uses the program loaded once.
    const served = server.requests;
    await context.setOffline(true);
    for (const c of cases) {
        if (c.name !== "page/typed_in_and_saved") {
            await runCase(c);
        }
    }

    const golden = fs.readFileSync(goldenPath).toString("base64");
    await loadFile(byName.get("deflection/typical").file);
    await checkTerminalFits("a window of 1280 x 800");
    await graphRun(() => page.click("#graph"), golden, 1);
    // A larger window: the terminal grows, the picture takes two pixels a pixel.
    await page.setViewportSize({ width: 1400, height: 1100 });
    await checkTerminalFits("a window of 1400 x 1100");
    await graphRun(() => page.keyboard.press("x"), golden, 2);
    check(server.requests === served, "the runs need no network once the page is loaded", `${server.requests - served} requests`);

    // A visit without network: the page from the browser's copy, the
    // parameter file from its storage.
    await page.reload();
    await runCase({ ...speed, name: "a reload without network", fileAfter: byName.get("deflection/typical").file }, { load: false });
    check(server.requests === served, "a reload without network reaches no server", `${server.requests - served} requests`);
    check(pageErrors.length === 0, "the page raised no errors", pageErrors.join("\n"));
} catch (error) {
    check(false, "the page test ran to its end", error.stack);
} finally {
    await browser.close();
}

// A phone, upright, with touch: the dialogue view asked for by its address.
const handheld = await launch(chromium, { ...phone, locale: "cs-CZ" });
try {
    page = handheld.context.pages()[0] ?? (await handheld.context.newPage());
    page.on("pageerror", (error) => pageErrors.push(String(error)));
    await page.goto(`${url}#dialog`);
    await waitForStart();
    const upright = await page.evaluate(() => {
        const box = document.getElementById("terminal").getBoundingClientRect();
        return {
            width: box.width,
            room: document.getElementById("screen").clientWidth,
            scroll: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            hint: getComputedStyle(document.getElementById("portrait-hint")).display !== "none",
            buttons: getComputedStyle(document.getElementById("touch-keys")).display !== "none",
        };
    });
    check(upright.width >= 0.97 * upright.room && upright.width <= upright.room + 1, "on a phone the terminal's 80 columns fill the width", JSON.stringify(upright));
    check(upright.scroll <= 0, "on a phone nothing scrolls sideways in the dialogue view", JSON.stringify(upright));
    check(upright.hint && upright.buttons, "on a phone held upright: the hint to turn it, and the buttons for the keys it lacks", JSON.stringify(upright));
    // The derivation paged and the answers confirmed with the buttons alone.
    await runCase(byName.get("page/pages_down_and_up"), { touch: true });
    await checkAccessible(page, axePath, "the dialogue view on a phone");
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(200);
    check(!(await page.isVisible("#portrait-hint")), "held sideways, the phone shows no hint to turn it");
    await checkTerminalFits("a phone held sideways");
    // The graph on the phone's small room: scaled down to fill it, within it.
    await loadFile(byName.get("deflection/typical").file);
    await newRun();
    await typeKeys("n\rn\r1\r300\r1\r");
    await page.waitForFunction(() => !document.getElementById("graph").hidden, null, { timeout: 10000 });
    const small = await page.evaluate(() => {
        const room = document.getElementById("screen").getBoundingClientRect();
        const box = document.getElementById("graph").getBoundingClientRect();
        return {
            room: [room.left, room.top, room.right, room.bottom],
            box: [box.left, box.top, box.right, box.bottom],
        };
    });
    const [rl, rt, rr, rb] = small.room;
    const [gl, gt, gr, gb] = small.box;
    check(
        gl >= rl - 0.5 && gt >= rt - 0.5 && gr <= rr + 0.5 && gb <= rb + 0.5 && (gr - gl >= 0.97 * (rr - rl) || gb - gt >= 0.97 * (rb - rt)),
        "on a phone the graph is scaled to fill its room and stays within it",
        JSON.stringify(small),
    );
    await page.tap("#graph");
    await page.waitForFunction(() => document.getElementById("graph").hidden, null, { timeout: 5000 });
    check((await waitForEnd()).status === 0, "a tap ends the graph on the phone");
    check(pageErrors.length === 0, "the page raised no errors on the phone", pageErrors.join("\n"));
} catch (error) {
    check(false, "the phone's part of the page test ran to its end", error.stack);
} finally {
    await handheld.close();
    server.close();
}

finish(`${cases.length} runs, the graph and the phone`);
