// The page in a real browser: Debian's chromium, headless, driven by
// playwright-core over a local server of the site that make web builds.
//
// Every run of the end-to-end tests' computations is typed into the page's
// terminal and its screen compared with the same expected screen; the
// parameter file is put in through the page's load button and read back
// through its download button. Then: the file kept across a reload, the
// graph's pixels against the golden image, a click and a key ending it, and
// new runs with the network gone.
//
//   node PageTest.mjs --site build-web --cases build/tests/web/web_page_cases
//        --chromium /usr/bin/chromium --golden tests/graphics/typical_balance_graph.png
//        [--screenshot web-page.png]
//
// Exits 77 (skipped) with the reason when something it needs is missing;
// with --require it fails instead.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const skipped = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, "../..");

function option(name, fallback) {
    const at = process.argv.indexOf(`--${name}`);
    return at >= 0 ? process.argv[at + 1] : fallback;
}

function skip(reason) {
    if (process.argv.includes("--require")) {
        console.log(`FAIL ${reason}`);
        process.exit(1);
    }
    console.log(`skipped: ${reason}`);
    process.exit(skipped);
}

const site = path.resolve(option("site", path.join(source, "build-web")));
const casesProgram = option("cases");
const chromiumPath = option("chromium", "/usr/bin/chromium");
const goldenPath = option("golden", path.join(source, "tests/graphics/typical_balance_graph.png"));
const screenshotPath = option("screenshot");

if (!fs.existsSync(path.join(site, "index.html")) || !fs.existsSync(path.join(site, "kyvadlo.wasm"))) {
    skip(`${site} holds no page; make web builds it (it needs emscripten)`);
}
if (!fs.existsSync(chromiumPath)) {
    skip(`no chromium at ${chromiumPath}`);
}
let chromium;
try {
    ({ chromium } = createRequire(path.join(source, "web/package.json"))("playwright-core"));
} catch (e) {
    skip("playwright-core is not in web/node_modules; make web installs it (npm ci)");
}

const cases = JSON.parse(execFileSync(casesProgram, { encoding: "utf8" }));
const byName = new Map(cases.map((c) => [c.name, c]));

// ---- the local server: static files, nothing else

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
};
let requests = 0;
const server = http.createServer((request, response) => {
    // The browser's own look for a newer service worker passes by the
    // emulated network failure; the page never needs it.
    if (!request.url.endsWith("/service-worker.js")) {
        requests += 1;
    }
    let file = path.join(site, path.normalize(decodeURIComponent(new URL(request.url, "http://h").pathname)));
    if (file.endsWith(path.sep)) {
        file = path.join(file, "index.html");
    }
    if (!file.startsWith(site + path.sep)) {
        response.writeHead(403).end();
        return;
    }
    fs.readFile(file, (error, data) => {
        if (error) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
        response.end(data);
    });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// ---- the browser: a fresh profile, no network beyond the local server

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kyvadlo-chromium-"));
const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1280, height: 720 },
    args: [
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
    ],
});
const page = context.pages()[0] ?? (await context.newPage());
const pageErrors = [];
page.on("pageerror", (error) => pageErrors.push(String(error)));

let failures = 0;
let checks = 0;
function check(ok, what, detail = "") {
    checks += 1;
    if (!ok) {
        failures += 1;
        console.log(`FAIL ${what}${detail ? `\n${detail}` : ""}`);
    }
    return ok;
}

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

const waitForStart = () => waitFor((s) => s.status === null && s.rows[0] === "Matematicky aparat a/n...", "the first question");
const waitForEnd = () => waitFor((s) => s.status !== null, "the end of the run");

// Keys as the keyboard gives them: Enter, Backspace, Page Up and Down and
// Ctrl-C as keys, everything else typed.
const namedKeys = new Map([
    ["\r", "Enter"],
    ["\x7f", "Backspace"],
    ["\x1b[5~", "PageUp"],
    ["\x1b[6~", "PageDown"],
]);
async function typeKeys(keys) {
    let i = 0;
    while (i < keys.length) {
        const named = [...namedKeys.keys()].find((k) => keys.startsWith(k, i));
        if (named) {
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
    await page.waitForFunction(() => document.getElementById("note").textContent.includes("nahran"));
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

async function runCase(c, { file = c.file, load = true } = {}) {
    await newRun();
    if (load && file !== null) {
        await loadFile(file);
    }
    await typeKeys(c.keys);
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

// ---- the runs

try {
    await page.goto(url);
    await waitForStart();
    check(await page.evaluate(() => window.kyvadlo.terminal.cols === 80 && window.kyvadlo.terminal.rows === 25),
          "the terminal is 80 x 25");
    check((await downloadFile()) === null, "a fresh browser has no Kyvadlo.Dat");

    // The parameters typed in are saved, 76 bytes as on disk, and kept
    // across a reload: the next run loads them.
    await runCase(byName.get("page/typed_in_and_saved"));
    if (screenshotPath) {
        await page.screenshot({ path: screenshotPath });
    }
    await page.reload();
    await waitForStart();
    const speed = byName.get("bullet_speed/angle_without_drag");
    const saved = byName.get("page/typed_in_and_saved").fileAfter;
    await runCase({ ...speed, name: "after a reload", fileAfter: saved }, { load: false });

    // The page's files kept for a visit without network.
    check(await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return true;
    }), "the page keeps its files in the browser");

    // No network from here on: every new run uses the program loaded once.
    const served = requests;
    await context.setOffline(true);
    for (const c of cases) {
        if (c.name !== "page/typed_in_and_saved") {
            await runCase(c);
        }
    }

    const golden = fs.readFileSync(goldenPath).toString("base64");
    await loadFile(byName.get("deflection/typical").file);
    await checkTerminalFits("a window of 1280 x 720");
    await graphRun(() => page.click("#graph"), golden, 1);
    // A larger window: the terminal grows, the picture takes two pixels a pixel.
    await page.setViewportSize({ width: 1400, height: 1100 });
    await checkTerminalFits("a window of 1400 x 1100");
    await graphRun(() => page.keyboard.press("x"), golden, 2);
    check(requests === served, "the runs need no network once the page is loaded", `${requests - served} requests`);

    // A visit without network: the page from the browser's copy, the
    // parameter file from its storage.
    await page.reload();
    await runCase({ ...speed, name: "a reload without network", fileAfter: byName.get("deflection/typical").file }, { load: false });
    check(requests === served, "a reload without network reaches no server", `${requests - served} requests`);
    check(pageErrors.length === 0, "the page raised no errors", pageErrors.join("\n"));
} catch (error) {
    check(false, "the page test ran to its end", error.stack);
} finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
}

console.log(`${checks - failures} of ${checks} checks passed over ${cases.length} runs and the graph`);
process.exit(failures === 0 ? 0 : 1);
