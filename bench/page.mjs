// The page's figures, in headless chromium over a local server of the site
// (make web): what each first view fetches, gzip-compressed; the time from
// the navigation to the lab's first result; one recomputation of the lab
// (the deflection and the numbers shown) and of its balance graph, which
// follows at the next frame. Prints Markdown.
//
//   node bench/page.mjs [--site build-web] [--chromium /usr/bin/chromium] [--runs 15]

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launch, option, phone, desktop, requirements, serve, site } from "../tests/web/PageSite.mjs";

const runs = Number(option("runs", "15"));
const { chromium } = requirements();
const server = await serve();

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;

// The files the page itself fetched until its first view stood (the
// service worker's copies for a visit without network come after, in the
// background, and are left out).
async function firstView(size, address, ready) {
    const browser = await launch(chromium, { ...size, serviceWorkers: "block" });
    try {
        const page = browser.context.pages()[0] ?? (await browser.context.newPage());
        await page.goto(`${server.url}${address}`);
        await page.waitForFunction(ready, null, { timeout: 20000 });
        const names = await page.evaluate(() => [
            "index.html",
            ...performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1)),
        ]);
        const unique = [...new Set(names)];
        return { names: unique, bytes: unique.reduce((sum, name) => sum + gzipped(name), 0) };
    } finally {
        await browser.close();
    }
}

const labReady = () => window.kyvadlo.lab && window.kyvadlo.lab.readyAt !== undefined;
const dialogueReady = () => window.kyvadlo.terminal !== null && window.kyvadlo.runs > 0 && document.getElementById("loading").hidden;

const rows = [];
const views = [
    ["the dialogue at 1280 × 800", desktop, "", dialogueReady],
    ["the lab at 1280 × 800 (#lab)", desktop, "#lab", labReady],
    ["the lab on a phone, 390 × 844", phone, "", labReady],
];
for (const [what, size, address, ready] of views) {
    const view = await firstView(size, address, ready);
    rows.push([`first view's files, gzip: ${what}`, `${(view.bytes / 1024).toFixed(1)} KB`, "at most 250 KB", view.names.join(", ")]);
}

// The first lab result after a fresh navigation, each in a fresh browser
// whose cache is empty, the page's files from the local server.
const firstResults = [];
const recomputations = [];
const redraws = [];
for (let i = 0; i < runs; ++i) {
    const browser = await launch(chromium, { ...desktop, serviceWorkers: "block" });
    try {
        const page = browser.context.pages()[0] ?? (await browser.context.newPage());
        await page.goto(`${server.url}#lab`);
        await page.waitForFunction(labReady, null, { timeout: 20000 });
        firstResults.push(await page.evaluate(() => window.kyvadlo.lab.firstResultAt));
        if (i === 0) {
            const times = await page.evaluate(() => {
                const numbers = [];
                const graphs = [];
                for (let j = 0; j < 201; ++j) {
                    const start = performance.now();
                    window.kyvadlo.lab.recompute();
                    const between = performance.now();
                    window.kyvadlo.lab.drawBalance();
                    numbers.push(between - start);
                    graphs.push(performance.now() - between);
                }
                return { numbers, graphs };
            });
            recomputations.push(...times.numbers);
            redraws.push(...times.graphs);
        }
    } finally {
        await browser.close();
    }
}
server.close();
rows.push(["first lab result after the navigation (median)", `${median(firstResults).toFixed(0)} ms`, "within 300 ms", `${runs} fresh browsers`]);
rows.push(["one recomputation of the lab's numbers (median)", `${median(recomputations).toFixed(2)} ms`, "under 5 ms", `${recomputations.length} changes, the largest ${Math.max(...recomputations).toFixed(2)} ms`]);
rows.push(["the balance graph laid out and drawn again (median)", `${median(redraws).toFixed(2)} ms`, "within a frame", `the next frame after a change; the largest ${Math.max(...redraws).toFixed(2)} ms`]);

console.log("| page | measured | goal | over |");
console.log("|---|---|---|---|");
for (const row of rows) {
    console.log(`| ${row.join(" | ")} |`);
}
