// The lab view in a real browser (headless chromium, playwright-core), at a
// laptop's size and at a phone's with touch. Its numbers are checked against
// the program's own command line: window.kyvadlo.deflection, .speed, .table
// and .fit against `kyvadlo deflection|speed|table|fit --format json`, and every
// number the view shows against the same objects by its data-key. Then: a
// slider moved and a number typed with a decimal comma, the swing running
// and pausing, a series pasted with decimal commas, a tracked file fitted, the CSV and PNG
// downloads, the copied results, the language, the keyboard alone, the
// phone's width, and the accessibility check. It takes the README's two
// screenshots of the lab.
//
//   node LabTest.mjs --site build-web --kyvadlo build/kyvadlo --chromium /usr/bin/chromium
//        [--screenshots FOLDER]

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { check, checkAccessible, desktop, finish, launch, option, phone, requirements, serve } from "./PageSite.mjs";

const program = option("kyvadlo");
const screenshots = option("screenshots");
const { chromium, axePath } = requirements();
if (!program || !fs.existsSync(program)) {
    console.log(`FAIL no program at --kyvadlo ${program}`);
    process.exit(1);
}

// The program's own answer, as a student's script would get it.
function commandJson(args) {
    return JSON.parse(execFileSync(program, [...args, "--format", "json"], { encoding: "utf8", env: { ...process.env, LANG: "C" } }));
}
function commandCsv(args) {
    return execFileSync(program, [...args, "--format", "csv"], { encoding: "utf8", env: { ...process.env, LANG: "C" } });
}

// The same keys, the same nulls, the same numbers, to the last bit: the
// program and the page compute with the same mathematical functions (musl's,
// cmake/maths.cmake). Only a fit's numbers may differ, within the `loose`
// tolerance: they come out of an iteration steered by a Jacobian of central
// differences (relative steps of 1e-6), in which a last-bit difference
// between the native and the WebAssembly code of the iteration grows a
// millionfold, and the covariance is built from it.
function difference(actual, expected, at = "", loose = 0) {
    if (typeof expected === "number") {
        if (typeof actual !== "number") {
            return `${at}: ${JSON.stringify(actual)} for ${expected}`;
        }
        const scale = Math.max(Math.abs(expected), Number.MIN_VALUE);
        return actual === expected || Math.abs(actual - expected) <= loose * scale ? null : `${at}: ${actual} for ${expected}`;
    }
    if (expected === null || typeof expected !== "object") {
        return actual === expected ? null : `${at}: ${JSON.stringify(actual)} for ${JSON.stringify(expected)}`;
    }
    if (actual === null || typeof actual !== "object" || Array.isArray(actual) !== Array.isArray(expected)) {
        return `${at}: ${JSON.stringify(actual)} for an ${Array.isArray(expected) ? "array" : "object"}`;
    }
    const keys = Object.keys(expected);
    if (JSON.stringify(Object.keys(actual)) !== JSON.stringify(keys)) {
        return `${at}: keys ${Object.keys(actual)} for ${keys}`;
    }
    for (const key of keys) {
        const found = difference(actual[key], expected[key], at ? `${at}.${key}` : key, loose);
        if (found !== null) {
            return found;
        }
    }
    return null;
}

const typical = { ms: 0.01, mk: 1, r: 0.05, l: 1 };
const parameterArgs = (p) => ["--ms", String(p.ms), "--mk", String(p.mk), "--r", String(p.r), "--l", String(p.l)];

// Calls into the page, with the program's answer beside each.
const deflections = [
    { ...typical, vs: 300 },
    { ms: 0.005, mk: 2.5, r: 0.08, l: 1.7, vs: 812.5 },
    { ...typical, vs: 0 },
];
const speeds = [
    { args: { ...typical, kind: "angle", values: [56.61, 56.5, 56.7] }, cli: ["--angle", "56.61;56.5;56.7"] },
    {
        args: { ...typical, kind: "x", values: [0.83, 0.84], u_x: 0.002, u_ms: 0.0001, u_l: 0.001 },
        cli: ["--x", "0.83;0.84", "--u-x", "0.002", "--u-ms", "0.0001", "--u-l", "0.001"],
    },
    { args: { ...typical, kind: "y", values: [0.45], u_y: 0.001, k: 3 }, cli: ["--y", "0.45", "--u-y", "0.001", "--k", "3"] },
    // Every input with an uncertainty, under a strong drag, and a height
    // with the length's and the radius's, whose shares come from the drag.
    {
        args: { ms: 0.005, mk: 0.2, r: 0.1, l: 2, kind: "angle", values: [40.5, 41.25], u_angle: 0.25, u_ms: 0.0001, u_mk: 0.002, u_r: 0.001, u_l: 0.005 },
        cli: ["--angle", "40.5;41.25", "--u-angle", "0.25", "--u-ms", "0.0001", "--u-mk", "0.002", "--u-r", "0.001", "--u-l", "0.005"],
    },
    {
        args: { ...typical, kind: "y", values: [0.45, 0.46], u_y: 0.001, u_r: 0.001, u_l: 0.002 },
        cli: ["--y", "0.45;0.46", "--u-y", "0.001", "--u-r", "0.001", "--u-l", "0.002"],
    },
];
const tables = [
    { args: { ...typical, from: 100, to: 500, step: 50 }, cli: ["--vs", "100:500:50"] },
    { args: { ...typical, from: 0, to: 1400, step: 350 }, cli: ["--vs", "0:1400:350"] },
];

async function checkFunctions(page) {
    for (const args of deflections) {
        const got = await page.evaluate((a) => window.kyvadlo.deflection(a), args);
        const want = commandJson(["deflection", ...parameterArgs(args), "--vs", String(args.vs)]);
        const found = difference(got, want);
        check(found === null, `kyvadlo.deflection(${JSON.stringify(args)}) is the command's JSON`, found);
    }
    for (const { args, cli } of speeds) {
        const got = await page.evaluate((a) => window.kyvadlo.speed(a), args);
        const found = difference(got, commandJson(["speed", ...parameterArgs(args), ...cli]));
        check(found === null, `kyvadlo.speed(${JSON.stringify(args)}) is the command's JSON`, found);
    }
    for (const { args, cli } of tables) {
        const got = await page.evaluate((a) => window.kyvadlo.table(a), args);
        const found = difference(got, commandJson(["table", ...parameterArgs(args), ...cli]));
        check(found === null, `kyvadlo.table(${JSON.stringify(args)}) is the command's JSON`, found);
    }
    // A computation that stops says so in words, with the code as status.
    const over = await page.evaluate(() => {
        try {
            window.kyvadlo.deflection({ ms: 0.01, mk: 1, r: 0.05, l: 1, vs: 3000 });
            return null;
        } catch (error) {
            return { name: error.name, code: error.code, message: error.message };
        }
    });
    check(over !== null && over.code === 207 && /over the top|pres vrchol/.test(over.message), "over the top is a failure with code 207 and words", JSON.stringify(over));
    const wrong = await page.evaluate(() => {
        try {
            window.kyvadlo.speed({ ms: 0.01, mk: 1, r: 0.05, l: 1, kind: "angle", values: [10], u_x: 0.1 });
            return null;
        } catch (error) {
            return error.name;
        }
    });
    check(wrong === "TypeError", "an uncertainty of another kind of value is refused, as the command refuses it", String(wrong));
}

// Every number shown by the lab against the object of its panel.
async function shownNumbers(page, container) {
    return page.evaluate((selector) => {
        return [...document.querySelectorAll(`${selector} [data-key]`)]
            .filter((e) => e.dataset.value !== undefined)
            .map((e) => ({ key: e.dataset.key, value: Number(e.dataset.value) }));
    }, container);
}

async function checkShown(page, container, expected, what, loose = 0) {
    const shown = await shownNumbers(page, container);
    const wrong = [];
    for (const { key, value } of shown) {
        const want = key.split(".").reduce((at, k) => (at == null ? undefined : at[k]), expected);
        if (typeof want !== "number" || difference(value, want, key, loose) !== null) {
            wrong.push(`${key}: ${value} for ${want}`);
        }
    }
    check(shown.length > 0 && wrong.length === 0, `${what}: each number shown is the command's (${shown.length} numbers)`, wrong.join("\n"));
    return shown;
}

const deflectionOf = (p) => commandJson(["deflection", ...parameterArgs(p), "--vs", String(p.vs)]);

async function waitForLab(page) {
    await page.waitForFunction(() => window.kyvadlo.lab && window.kyvadlo.lab.readyAt !== undefined, null, { timeout: 10000 });
}

async function setField(page, name, text) {
    await page.fill(`#inputs input[name="${name}"]`, text);
    await page.waitForFunction(
        ([n, t]) => document.querySelector(`#inputs input[name="${n}"]`).value === t,
        [name, text],
    );
    await page.waitForTimeout(100);
}

async function checkLabNumbers(page) {
    await checkShown(page, "#results", deflectionOf({ ...typical, vs: 300 }), "the typical shot");

    // A number with a decimal comma, and a slider moved by the keyboard.
    await setField(page, "ms", "0,015");
    await checkShown(page, "#results", deflectionOf({ ...typical, ms: 0.015, vs: 300 }), "ms typed as 0,015");
    const before = await page.getAttribute('[data-key="with_drag.deflection_deg"]', "data-value");
    await page.focus("#slider-vs");
    for (let i = 0; i < 25; ++i) {
        await page.keyboard.press("ArrowRight");
    }
    await page.waitForTimeout(100);
    const vs = Number(await page.inputValue("#slider-vs"));
    const typed = await page.inputValue('#inputs input[name="vs"]');
    const after = await page.getAttribute('[data-key="with_drag.deflection_deg"]', "data-value");
    check(vs === 325 && typed === "325" && after !== before, "the slider moves vs, its number follows and so do the results", `${vs} ${typed} ${before} -> ${after}`);
    await checkShown(page, "#results", deflectionOf({ ...typical, ms: 0.015, vs: 325 }), "after the slider");
    // The result is announced once the slider rests.
    await page.waitForTimeout(900);
    const announced = await page.textContent("#lab-announce");
    const withDrag = await page.textContent('[data-key="with_drag.deflection_deg"]');
    check(
        (await page.getAttribute("#lab-announce", "aria-live")) === "polite" && announced.includes(withDrag.slice(0, 4)),
        "the new deflection is announced in a live region",
        `${announced} / ${withDrag}`,
    );

    // Over the top: said in words, not as a bare code.
    await setField(page, "vs", "3000");
    const problem = await page.textContent("#lab-problem");
    check(/over the top|přes vrchol|pres vrchol/i.test(problem) && (await page.isVisible("#lab-problem")), "over the top is said in words", problem);
    await setField(page, "vs", "abc");
    check((await page.getAttribute('#inputs input[name="vs"]', "aria-invalid")) === "true", "a field that is not a number is marked so");
    await setField(page, "ms", "0.01");
    await setField(page, "vs", "300");
    await checkShown(page, "#results", deflectionOf({ ...typical, vs: 300 }), "back to the typical shot");
}

async function checkSeries(page) {
    await page.selectOption("#kind", "angle");
    await page.fill("#series", "56,61\n56,5;56,7\t56,4\n");
    await page.fill("#u_value", "0,1");
    await page.fill("#u_l", "0,001");
    await page.waitForTimeout(300);
    const expected = commandJson(["speed", ...parameterArgs(typical), "--angle", "56.61;56.5;56.7;56.4", "--u-angle", "0.1", "--u-l", "0.001"]);
    const shown = await checkShown(page, "#series-results", expected, "a pasted series with decimal commas");
    check(shown.some((s) => s.key === "with_drag.u_combined"), "the series shows the combined uncertainty");
    const lines = await page.$$eval("#series-results .result-line", (ps) => ps.map((p) => p.textContent));
    check(
        lines.length === 2 && lines[0].includes(expected.without_drag.result.text) && lines[1].includes(expected.with_drag.result.text) && lines.every((l) => l.includes("(k = 2)")),
        "the series ends in the speed command's result lines",
        `${lines.join("\n")}\nfor ${expected.without_drag.result.text} / ${expected.with_drag.result.text}`,
    );
    await page.fill("#series", "56,61\nx\n");
    await page.waitForTimeout(300);
    check((await page.textContent("#series-problem")).includes("2"), "a value that is not a number is named by its place");
    await page.fill("#series", "56,61\n56,5;56,7\t56,4\n");
    await page.waitForTimeout(300);
}

// The fit of the README's tracked swing: the file chosen through the file
// input, the pivot typed, against `kyvadlo fit --format json`; the same by
// window.kyvadlo.fit, with the drag fitted too; a refused file in words.
const trackedSample = fileURLToPath(new URL("../../docs/samples/tracked-swing.csv", import.meta.url));
const fitTolerance = 1e-8;
// With the drag fitted too, this one swing barely determines b (its
// uncertainty is over three times its value): the minimum is flat along b
// and the covariance nearly singular, so b and the uncertainties agree
// within 1e-5 (the result states them to two digits).
const fitCases = [
    { args: { pivot_x: 0.812, pivot_y: 1.634 }, cli: ["--pivot-x", "0.812", "--pivot-y", "1.634"], tolerance: fitTolerance },
    { args: { pivot_x: 0.812, pivot_y: 1.634, fit_drag: true }, cli: ["--pivot-x", "0.812", "--pivot-y", "1.634", "--fit-drag"], tolerance: 1e-5 },
];
const fitOf = (cli) => commandJson(["fit", ...parameterArgs(typical), "--data", trackedSample, ...cli]);

async function checkFit(page) {
    const csv = fs.readFileSync(trackedSample, "utf8");
    for (const { args, cli, tolerance } of fitCases) {
        const got = await page.evaluate((a) => window.kyvadlo.fit(a), { ...typical, csv, ...args });
        const found = difference(got, fitOf(cli), "", tolerance);
        check(found === null, `kyvadlo.fit(${JSON.stringify(args)}) is the command's JSON`, found);
    }

    const expected = fitOf(fitCases[0].cli);
    await page.setInputFiles("#tracked", trackedSample);
    await page.fill("#pivot_x", "0.812");
    await page.fill("#pivot_y", "1,634");
    await page.waitForFunction(() => document.querySelector("#fit-results .result-line") !== null, null, { timeout: 5000 });
    await page.waitForTimeout(200);
    const shown = await checkShown(page, "#fit-results", expected, "the tracked file chosen, pivot 0.812/1,634", fitTolerance);
    check(["vs", "vs_uncertainty", "residual_rms_deg", "points"].every((k) => shown.some((s) => s.key === k)), "the fit shows the speed, its uncertainty, the residuals and the points", shown.map((s) => s.key).join(" "));
    const line = await page.textContent("#fit-results .result-line");
    check(line === expected.result.text, "the fit states the command's result line", `${line} for ${expected.result.text}`);
    const drawn = await page.evaluate(() => {
        const canvas = document.getElementById("fit-plot");
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let dark = 0;
        for (let i = 0; i < data.length; i += 4) {
            dark += data[i] < 128 ? 1 : 0;
        }
        return { hidden: canvas.hidden, width: canvas.width, dark };
    });
    check(!drawn.hidden && drawn.width > 200 && drawn.dark > 500, "the fit's picture is drawn", JSON.stringify(drawn));

    // A refused file: its problem in words, with the line and column, and
    // no results left over.
    await page.setInputFiles("#tracked", { name: "bad.csv", mimeType: "text/csv", buffer: Buffer.from("t,x,y\n0,0.81,0.63\n0.1,0.82,abc\n") });
    await page.waitForFunction(() => !document.getElementById("fit-problem").hidden, null, { timeout: 5000 });
    const problem = await page.textContent("#fit-problem");
    const left = await page.$$eval("#fit-results [data-key]", (e) => e.length);
    check(/not a number/.test(problem) && /line 3/.test(problem) && /column 3/.test(problem) && left === 0, "a refused file is said in words with its line and column", `${problem} (${left} numbers left)`);
    const refused = await page.evaluate((a) => window.kyvadlo.fit(a), { ...typical, csv: "t,x,y\n0,0.81,0.63\n0.1,0.82,abc\n" });
    check(refused.problem === "not_a_number" && refused.line === 3 && refused.column === 3, "kyvadlo.fit answers a refused file with its problem", JSON.stringify(refused));

    // The same file dropped on the panel gives the same fit again.
    await page.evaluate((text) => {
        const dropped = new DataTransfer();
        dropped.items.add(new File([text], "tracked-swing.csv", { type: "text/csv" }));
        document.getElementById("fit-panel").dispatchEvent(new DragEvent("drop", { dataTransfer: dropped, bubbles: true, cancelable: true }));
    }, csv);
    await page.waitForFunction(() => document.querySelector("#fit-results .result-line") !== null, null, { timeout: 5000 });
    await checkShown(page, "#fit-results", expected, "the tracked file dropped", fitTolerance);
}

async function download(page, selector) {
    const waiting = page.waitForEvent("download", { timeout: 5000 });
    await page.click(selector);
    const got = await waiting;
    return { name: got.suggestedFilename(), bytes: fs.readFileSync(await got.path()) };
}

async function checkExports(page) {
    // The table as CSV, with the decimal comma and without: the command's
    // columns and numbers.
    const fields = (text, separator) =>
        text
            .trim()
            .split(/\r?\n/)
            .map((line) => line.split(separator).map((f) => (/^-?\d/.test(f) ? Number(f.replace(",", ".")) : f)));
    for (const comma of [true, false]) {
        await page.setChecked("#decimal-comma", comma);
        const csv = await download(page, "#csv-table");
        const separator = comma ? ";" : ",";
        const got = fields(csv.bytes.toString("utf8"), separator);
        const want = fields(commandCsv(["table", ...parameterArgs(typical), "--vs", "100:500:50", ...(comma ? ["--decimal-comma"] : [])]), separator);
        const same =
            got.length === want.length &&
            got.every((row, i) => row.length === want[i].length && row.every((v, j) => (typeof v === "number" ? difference(v, want[i][j]) === null : v === want[i][j])));
        check(csv.name.endsWith(".csv") && same, `the table's CSV ${comma ? "with the decimal comma" : "with points"} is the command's`, csv.bytes.toString("utf8").split("\n").slice(0, 3).join("\n"));
    }
    // The pictures as PNG: the signature, and the size the browser decodes.
    for (const selector of ["#swing-png", "#balance-png", "#swing-plot-png"]) {
        const png = await download(page, selector);
        const signature = png.bytes.subarray(0, 8).toString("hex") === "89504e470d0a1a0a";
        const size = await page.evaluate(async (base64) => {
            const image = new Image();
            image.src = `data:image/png;base64,${base64}`;
            await image.decode();
            return [image.width, image.height];
        }, png.bytes.toString("base64"));
        check(png.name.endsWith(".png") && signature && size[0] > 100 && size[1] > 100, `${selector}: a valid PNG`, `${png.name} ${size}`);
    }
    await page.click("#copy-results");
    await page.waitForTimeout(200);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    check(copied.includes("56") && copied.includes("±") && copied.split("\n").length >= 4, "copy results puts the result lines on the clipboard", copied);
    const fitted = fitOf(fitCases[0].cli).result.text;
    check(copied.includes(`Fit from a video: ${fitted}`), "the copied results end in the fit's result line", copied);
}

// The pictures at the device's pixels: each canvas holds as many pixels as
// its box has device pixels, and something is drawn on it.
async function checkPicturesSharp(page, what) {
    const pictures = await page.evaluate(() =>
        ["swing", "balance", "swing-plot"].map((id) => {
            const canvas = document.getElementById(id);
            const box = canvas.getBoundingClientRect();
            const ratio = window.devicePixelRatio;
            const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
            let inked = 0;
            for (let i = 0; i < data.length; i += 4) {
                inked += data[i] < 200 || data[i + 1] < 200 || data[i + 2] < 200 ? 1 : 0;
            }
            return {
                id,
                sharp: Math.abs(canvas.width - Math.round(box.width * ratio)) <= 1 && Math.abs(canvas.height - Math.round(box.height * ratio)) <= 1,
                inked,
                size: [canvas.width, canvas.height, box.width, box.height, ratio],
            };
        }),
    );
    const wrong = pictures.filter((p) => !p.sharp || p.inked < 200);
    check(wrong.length === 0, `${what}: the pictures are drawn at the device's pixels`, JSON.stringify(wrong));
}

async function checkSwing(page) {
    const time = () => page.evaluate(() => Number(document.getElementById("swing-time").dataset.value));
    const t0 = await time();
    await page.waitForTimeout(400);
    const t1 = await time();
    check(t1 > t0, "the swing runs", `${t0} -> ${t1}`);
    await page.click("#swing-play");
    const t2 = await time();
    await page.waitForTimeout(300);
    const t3 = await time();
    check(t3 === t2 && (await page.getAttribute("#swing-play", "aria-pressed")) === "true", "the swing pauses", `${t2} -> ${t3}`);
    await page.click("#swing-restart");
    check((await time()) < 0, "restart goes back to before the shot");
    await page.selectOption("#swing-speed", "0.1");
    await page.click("#swing-play");
    const wall0 = await page.evaluate(() => performance.now());
    const s0 = await time();
    await page.waitForTimeout(500);
    const s1 = await time();
    const wall = ((await page.evaluate(() => performance.now())) - wall0) / 1000;
    check(s1 > s0 && s1 - s0 <= 0.1 * wall * 1.5 + 0.02, "in slow motion the swing goes at a tenth of real time", `${s1 - s0} s in ${wall} s`);
    await page.selectOption("#swing-speed", "1");
    await page.selectOption("#swing-layout", "overlaid");
    await page.selectOption("#swing-layout", "side");
}

// The whole lab by the keyboard: Tab reaches every control, in order.
async function checkKeyboard(page) {
    const controls = await page.$$eval("#lab-view input, #lab-view select, #lab-view textarea, #lab-view button", (all) => all.filter((e) => !e.disabled && e.offsetParent !== null).map((e) => e.id || e.name));
    await page.focus("#tab-lab");
    const reached = new Set();
    for (let i = 0; i < controls.length + 10; ++i) {
        await page.keyboard.press("Tab");
        const id = await page.evaluate(() => document.activeElement.id || document.activeElement.name);
        reached.add(id);
    }
    const missed = controls.filter((c) => !reached.has(c));
    check(missed.length === 0, "the keyboard alone reaches every control of the lab", missed.join(", "));
}

// On a phone nothing scrolls sideways and each control can be reached: in
// the width, and not under anything else once scrolled to.
async function checkPhoneReach(page) {
    const sideways = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    check(sideways <= 0, "on a phone nothing scrolls sideways in the lab", `${sideways} px`);
    const ids = await page.$$eval("#lab-view input, #lab-view select, #lab-view textarea, #lab-view button", (all) => all.map((e) => e.id));
    const unreachable = [];
    for (const id of ids) {
        const reach = await page.evaluate((id) => {
            const element = document.getElementById(id);
            element.scrollIntoView({ block: "center" });
            const box = element.getBoundingClientRect();
            const x = Math.min(box.left + box.width / 2, window.innerWidth - 1);
            const y = box.top + box.height / 2;
            const top = document.elementFromPoint(x, y);
            const label = element.closest("label");
            const hit = top !== null && (top === element || element.contains(top) || (label !== null && label.contains(top)));
            return { inside: box.left >= -0.5 && box.right <= window.innerWidth + 0.5, hit, size: [box.width, box.height] };
        }, id);
        if (!reach.inside || !reach.hit) {
            unreachable.push(`${id}: ${JSON.stringify(reach)}`);
        }
    }
    check(unreachable.length === 0, "on a phone every control of the lab is in the width and not covered", unreachable.join("\n"));
    await page.tap("#swing-play");
    check((await page.getAttribute("#swing-play", "aria-pressed")) === "true", "a tap pauses the swing");
    await page.tap("#swing-play");
}

const server = await serve();
const pageErrors = [];

// ---- a laptop, an English browser

const laptop = await launch(chromium, { ...desktop, locale: "en-GB", permissions: ["clipboard-read", "clipboard-write"] });
try {
    const page = laptop.context.pages()[0] ?? (await laptop.context.newPage());
    page.on("pageerror", (error) => pageErrors.push(String(error)));
    await page.goto(`${server.url}#lab`);
    await waitForLab(page);
    check(await page.evaluate(() => document.documentElement.lang === "en" && !document.getElementById("lab-view").hidden), "the address #lab opens the lab, in the browser's English");
    // What the page fetched itself (the service worker keeps the rest for
    // a visit without network, in the background).
    const fetched = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1)));
    check(!fetched.includes("kyvadlo.wasm") && !fetched.includes("xterm-xterm.js"), "the lab alone loads no terminal and no dialogue", fetched.join(" "));
    await checkFunctions(page);
    await checkPicturesSharp(page, "at 1280 x 800");
    await checkLabNumbers(page);
    await checkSwing(page);
    await checkSeries(page);
    await checkFit(page);
    await checkExports(page);
    await checkKeyboard(page);
    await checkAccessible(page, axePath, "the lab");
    if (screenshots) {
        await page.click("#swing-restart");
        await page.waitForTimeout(700);
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: path.join(screenshots, "lab-1280x800.png") });
    }
    // The language switched on the page: the words and the decimal mark.
    await page.click("#language");
    const czech = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        tab: document.getElementById("tab-lab").textContent,
        shown: document.querySelector('[data-key="with_drag.deflection_deg"]').textContent,
        typed: document.querySelector('#inputs input[name="ms"]').value,
    }));
    check(
        czech.lang === "cs" && czech.tab === "Laboratoř" && czech.shown.includes(",") && czech.typed === "0,01",
        "the language button switches to Czech, with the decimal comma in the numbers shown and typed",
        JSON.stringify(czech),
    );
    await page.reload();
    await waitForLab(page);
    check(await page.evaluate(() => document.documentElement.lang === "cs"), "the chosen language is kept for the next visit");
    // A visit without network: the lab from the service worker's copy.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const served = server.requests;
    await laptop.context.setOffline(true);
    await page.reload();
    await waitForLab(page);
    await checkShown(page, "#results", deflectionOf({ ...typical, vs: 300 }), "the lab reloaded without network");
    check(server.requests === served, "the lab without network reaches no server", `${server.requests - served} requests`);
    await laptop.context.setOffline(false);
    // The tabs: to the dialogue and back.
    await page.click("#tab-dialogue");
    await page.waitForFunction(() => window.kyvadlo.terminal !== null && !document.getElementById("dialogue-view").hidden, null, { timeout: 10000 });
    await page.click("#tab-lab");
    check(await page.evaluate(() => location.hash === "#lab" && !document.getElementById("lab-view").hidden), "the tab shows the lab again");
} catch (error) {
    check(false, "the lab test at 1280 x 800 ran to its end", error.stack);
} finally {
    await laptop.close();
}

// ---- a phone with touch: the lab is its first view

const handheld = await launch(chromium, { ...phone, locale: "cs-CZ", permissions: ["clipboard-read", "clipboard-write"] });
try {
    const page = handheld.context.pages()[0] ?? (await handheld.context.newPage());
    page.on("pageerror", (error) => pageErrors.push(String(error)));
    await page.goto(server.url);
    await waitForLab(page);
    check(await page.evaluate(() => !document.getElementById("lab-view").hidden && document.documentElement.lang === "cs"), "on a phone the lab is the first view, in the browser's Czech");
    await checkShown(page, "#results", deflectionOf({ ...typical, vs: 300 }), "the phone's typical shot");
    await page.tap("#in-mk");
    await page.fill("#in-mk", "2,5");
    await page.waitForTimeout(150);
    await checkShown(page, "#results", deflectionOf({ ...typical, mk: 2.5, vs: 300 }), "mk typed on the phone as 2,5");
    await page.fill("#in-mk", "1");
    await page.waitForTimeout(150);
    await checkPicturesSharp(page, "on a phone");
    await checkPhoneReach(page);
    await checkAccessible(page, axePath, "the lab on a phone");
    if (screenshots) {
        await page.click("#swing-restart");
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.waitForTimeout(700);
        await page.screenshot({ path: path.join(screenshots, "lab-390x844.png"), scale: "css" });
    }
} catch (error) {
    check(false, "the lab test at 390 x 844 ran to its end", error.stack);
} finally {
    await handheld.close();
    server.close();
}

check(pageErrors.length === 0, "the lab raised no errors", pageErrors.join("\n"));
finish("the lab at 1280 x 800 and at 390 x 844");
