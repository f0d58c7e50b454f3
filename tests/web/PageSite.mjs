// What the page's browser tests share: their options, the skip, a local
// server of the site that make web builds, a fresh headless chromium, the
// checks and their tally, and the accessibility check (axe-core).

import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const skipped = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
export const source = path.resolve(here, "../..");
const modules = createRequire(path.join(source, "web/package.json"));

export function option(name, fallback) {
    const at = process.argv.indexOf(`--${name}`);
    return at >= 0 ? process.argv[at + 1] : fallback;
}

export function skip(reason) {
    if (process.argv.includes("--require")) {
        console.log(`FAIL ${reason}`);
        process.exit(1);
    }
    console.log(`skipped: ${reason}`);
    process.exit(skipped);
}

export const site = path.resolve(option("site", path.join(source, "build-web")));
export const chromiumPath = option("chromium", "/usr/bin/chromium");

// Skips unless the site, chromium, playwright-core and axe-core are there;
// gives playwright's chromium and axe-core's script.
export function requirements() {
    if (!fs.existsSync(path.join(site, "index.html")) || !fs.existsSync(path.join(site, "kyvadlo.wasm"))) {
        skip(`${site} holds no page; make web builds it (it needs emscripten)`);
    }
    if (!fs.existsSync(chromiumPath)) {
        skip(`no chromium at ${chromiumPath}`);
    }
    let chromium;
    let axePath;
    try {
        ({ chromium } = modules("playwright-core"));
        axePath = modules.resolve("axe-core/axe.min.js");
    } catch (e) {
        skip("playwright-core or axe-core is not in web/node_modules; make web installs them (npm ci)");
    }
    return { chromium, axePath };
}

// ---- the local server: static files, nothing else

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
};

// Serves the site; `requests` counts what the page asked for, but the
// browser's own look for a newer service worker, which passes by an
// emulated network failure and which the page never needs.
export async function serve() {
    const served = { requests: 0, files: [] };
    const server = http.createServer((request, response) => {
        if (!request.url.endsWith("/service-worker.js")) {
            served.requests += 1;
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
            served.files.push(path.basename(file));
            response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
            response.end(data);
        });
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    served.url = `http://127.0.0.1:${server.address().port}/`;
    served.close = () => server.close();
    return served;
}

// ---- the browser: a fresh profile, no network beyond the local server

export const browserArgs = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
];

export async function launch(chromium, options) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kyvadlo-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath,
        headless: true,
        acceptDownloads: true,
        args: browserArgs,
        ...options,
    });
    const close = async () => {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return { context, close };
}

// The sizes the page is tested at: a laptop's window, and a phone held
// upright, with touch.
export const desktop = { viewport: { width: 1280, height: 800 } };
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// ---- checks

let failures = 0;
let checks = 0;
export function check(ok, what, detail = "") {
    checks += 1;
    if (!ok) {
        failures += 1;
        console.log(`FAIL ${what}${detail ? `\n${detail}` : ""}`);
    }
    return ok;
}

export function finish(what) {
    console.log(`${checks - failures} of ${checks} checks passed over ${what}`);
    process.exit(failures === 0 ? 0 : 1);
}

// No serious or critical violation found by axe-core in what the page shows.
export async function checkAccessible(page, axePath, what) {
    if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) {
        await page.addScriptTag({ path: axePath });
    }
    const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ["violations"] });
        return result.violations
            .filter((v) => v.impact === "serious" || v.impact === "critical")
            .map((v) => `${v.impact} ${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).slice(0, 4).join(", ")}`);
    });
    check(violations.length === 0, `${what}: no serious or critical accessibility violation`, violations.join("\n"));
}
