// Keeps the page's files for a visit without network: every file is taken
// from the server when it answers, so a new version on the server is used at
// once, and from the copy kept here when it does not. Browsers run this only
// for pages from https or from the same computer.
"use strict";

const store = "kyvadlo";
const files = [
    "./",
    "index.html",
    "page.js",
    "page.css",
    "texts.js",
    "compute.js",
    "lab.js",
    "kyvadlo.js",
    "kyvadlo.wasm",
    "kyvadlo-lab.js",
    "kyvadlo-lab.wasm",
    "xterm-xterm.js",
    "xterm-xterm.css",
];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") {
        return;
    }
    event.respondWith(
        fetch(event.request)
            .then((response) => {
                if (response.ok) {
                    const copy = response.clone();
                    caches.open(store).then((cache) => cache.put(event.request, copy));
                }
                return response;
            })
            .catch(() =>
                caches.match(event.request).then((kept) => kept ?? Promise.reject(new Error("offline")))),
    );
});
