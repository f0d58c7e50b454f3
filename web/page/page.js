// The page: its language, its two views and what each loads. The dialogue
// view is the program itself on the page's terminal (xterm.js), with the
// picture's canvas, the parameter file in the browser's storage and a new
// run after each end; the program reaches it through `page` (web/*.cpp).
// The lab view (lab.js) and the computations for script (compute.js) load
// on their own, so that each view fetches only what it shows.
"use strict";

(() => {
    const texts = window.kyvadloTexts;

    // ---- language: Czech or English, first from the browser's list

    const languageKey = "kyvadlo.language";
    function firstLanguage() {
        try {
            const kept = localStorage.getItem(languageKey);
            if (kept === "cs" || kept === "en") {
                return kept;
            }
        } catch (e) {
            // storage refused: choose afresh every visit
        }
        const wanted = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || ""];
        for (const tag of wanted) {
            const base = String(tag).toLowerCase().split("-")[0];
            if (base === "cs" || base === "sk") {
                return "cs";
            }
            if (base === "en") {
                return "en";
            }
        }
        return "en";
    }

    let language = firstLanguage();
    const t = (key) => texts[language][key];

    function applyTexts() {
        document.documentElement.lang = language;
        for (const element of document.querySelectorAll("[data-text]")) {
            const text = t(element.dataset.text);
            if (typeof text === "string") {
                element.textContent = text;
            }
        }
        for (const element of document.querySelectorAll("[data-label]")) {
            element.setAttribute("aria-label", t(element.dataset.label));
        }
        const other = language === "cs" ? "en" : "cs";
        languageButton.textContent = texts[language].otherLanguage;
        languageButton.lang = other;
        document.title = `Kyvadlo: ${t("title")}`;
        showWhatToDo();
        document.dispatchEvent(new CustomEvent("kyvadlo-language", { detail: language }));
    }

    const languageButton = document.getElementById("language");
    languageButton.addEventListener("click", () => {
        language = language === "cs" ? "en" : "cs";
        try {
            localStorage.setItem(languageKey, language);
        } catch (e) {
            // not kept: the choice lasts for this visit
        }
        applyTexts();
        if (endBar && !endBar.hidden && kyvadlo.status !== null) {
            endText.textContent = endingWords(kyvadlo.status);
        }
    });

    // ---- what the page offers to script (see the developers' guide)

    const kyvadlo = {
        terminal: null, // the dialogue's xterm.js Terminal once it is shown
        status: null, // the status of the last run once it ended
        runs: 0, // runs started since the page was loaded
        restart: () => startRun(),
        get language() {
            return language;
        },
    };
    window.kyvadlo = kyvadlo;

    // ---- the files a view needs, fetched once

    const loaded = new Map();
    function loadScript(src) {
        if (!loaded.has(src)) {
            loaded.set(
                src,
                new Promise((resolve, reject) => {
                    const script = document.createElement("script");
                    script.src = src;
                    script.onload = resolve;
                    script.onerror = () => reject(new Error(`${src} did not load`));
                    document.body.append(script);
                }),
            );
        }
        return loaded.get(src);
    }
    function loadStyle(href) {
        if (!loaded.has(href)) {
            loaded.set(
                href,
                new Promise((resolve, reject) => {
                    const link = document.createElement("link");
                    link.rel = "stylesheet";
                    link.href = href;
                    link.onload = resolve;
                    link.onerror = () => reject(new Error(`${href} did not load`));
                    document.head.append(link);
                }),
            );
        }
        return loaded.get(href);
    }

    // The computations for script and for the lab: loaded by the lab, or
    // by the first look at kyvadlo.ready, so that the dialogue alone does
    // not fetch them.
    function loadComputations() {
        return loadScript("compute.js");
    }
    const computations = new Promise((resolve, reject) => {
        document.addEventListener("kyvadlo-computations", () => resolve(kyvadlo), { once: true });
        document.addEventListener("kyvadlo-computations-failed", (event) => reject(event.detail), { once: true });
    });
    computations.catch(() => {});
    Object.defineProperty(kyvadlo, "ready", {
        get() {
            loadComputations();
            return computations;
        },
    });

    // ---- the two views, chosen by the tabs and by the address

    const tabs = {
        dialogue: document.getElementById("tab-dialogue"),
        lab: document.getElementById("tab-lab"),
    };
    const panels = {
        dialogue: document.getElementById("dialogue-view"),
        lab: document.getElementById("lab-view"),
    };
    let view = null;

    function showWhatToDo() {
        const first = document.getElementById("what-dialogue");
        const second = document.getElementById("what-keys");
        first.textContent = t(view === "lab" ? "whatLab" : "whatDialogue");
        second.textContent = t(view === "lab" ? "whatLab2" : "whatKeys");
    }

    function showView(name, { focus = false } = {}) {
        if (name === view) {
            return;
        }
        view = name;
        for (const [key, tab] of Object.entries(tabs)) {
            const chosen = key === name;
            tab.setAttribute("aria-selected", chosen ? "true" : "false");
            tab.tabIndex = chosen ? 0 : -1;
            panels[key].hidden = !chosen;
        }
        document.body.dataset.view = name;
        showWhatToDo();
        if (focus) {
            tabs[name].focus();
        }
        if (name === "dialogue") {
            openDialogue();
        } else {
            loadComputations();
            loadScript("lab.js");
        }
    }

    function viewOfAddress() {
        const hash = location.hash.replace(/^#/, "");
        if (hash === "lab" || hash === "dialog" || hash === "dialogue") {
            return hash === "lab" ? "lab" : "dialogue";
        }
        return null;
    }

    for (const [name, tab] of Object.entries(tabs)) {
        tab.addEventListener("click", () => {
            history.replaceState(null, "", name === "lab" ? "#lab" : "#dialog");
            showView(name);
        });
        // The tabs as one control: the arrows move between them.
        tab.addEventListener("keydown", (event) => {
            if (event.key === "ArrowRight" || event.key === "ArrowLeft" || event.key === "Home" || event.key === "End") {
                event.preventDefault();
                const next = name === "lab" ? "dialogue" : "lab";
                history.replaceState(null, "", next === "lab" ? "#lab" : "#dialog");
                showView(next, { focus: true });
            }
        });
    }
    window.addEventListener("hashchange", () => {
        const wanted = viewOfAddress();
        if (wanted !== null) {
            showView(wanted);
        }
    });

    // ---- the dialogue view

    const columns = 80;
    const rows = 25;
    const baseFontSize = 16;
    const dataFolder = "/data";
    const dataFile = "Kyvadlo.Dat";
    const dataPath = `${dataFolder}/${dataFile}`;

    const screen = document.getElementById("screen");
    const host = document.getElementById("terminal");
    const canvas = document.getElementById("graph");
    const loadingNote = document.getElementById("loading");
    const endBar = document.getElementById("end");
    const endText = document.getElementById("end-text");
    const restartButton = document.getElementById("restart");
    const downloadButton = document.getElementById("download");
    const loadButton = document.getElementById("load");
    const loadInput = document.getElementById("load-file");
    const note = document.getElementById("note");

    let terminal = null;
    let opened = null;

    // The dialogue's edition: its own original texts unless the user
    // chooses a translation; kept for the next visit. A change starts the
    // dialogue again in the new edition.
    const editionKey = "kyvadlo.edition";
    const editionChoice = document.getElementById("edition");
    let edition = "original";
    try {
        const kept = localStorage.getItem(editionKey);
        if ([...editionChoice.options].some((o) => o.value === kept)) {
            edition = kept;
        }
    } catch (e) {
        // storage refused: the original
    }
    editionChoice.value = edition;
    let restartWanted = false;
    editionChoice.addEventListener("change", () => {
        edition = editionChoice.value;
        try {
            localStorage.setItem(editionKey, edition);
        } catch (e) {
            // not kept: the choice lasts for this visit
        }
        if (running !== null) {
            // The run ends as by the break, and the next one starts.
            restartWanted = true;
            keys.type("\x03");
        } else if (terminal !== null) {
            startRun();
        }
    });
    Object.defineProperty(kyvadlo, "edition", { get: () => edition });

    function endingWords(status) {
        const words = t("ended")[status] ?? t("endedOther");
        return `${words} (${t("status")(status)})`;
    }

    function say(text) {
        note.textContent = text;
    }

    // Copies text to the clipboard; false where the browser refuses.
    async function copyText(text) {
        try {
            await navigator.clipboard.writeText(text);
            return true;
        } catch (e) {
            const area = document.createElement("textarea");
            area.value = text;
            area.setAttribute("readonly", "");
            area.style.position = "fixed";
            area.style.opacity = "0";
            document.body.append(area);
            area.select();
            let done = false;
            try {
                done = document.execCommand("copy");
            } catch (error) {
                done = false;
            }
            area.remove();
            return done;
        }
    }
    kyvadlo.copyText = copyText;

    // The terminal's font fitted so that its 80 columns and 25 rows fill the
    // room in one direction: the glyphs drawn at their size, not a small
    // font magnified; what whole font sizes leave over is scaled.
    let fitting = false;
    function fitTerminal() {
        if (terminal === null || panels.dialogue.hidden) {
            return;
        }
        const roomWidth = screen.clientWidth;
        const roomHeight = screen.clientHeight;
        const width = host.offsetWidth;
        const height = host.offsetHeight;
        if (width === 0 || height === 0 || roomWidth === 0 || roomHeight === 0) {
            return;
        }
        const factor = Math.min(roomWidth / width, roomHeight / height);
        const size = terminal.options.fontSize;
        const wanted = Math.max(4, Math.min(48, Math.floor(size * factor * 2) / 2));
        if (wanted !== size && !fitting) {
            fitting = true;
            terminal.options.fontSize = wanted;
            requestAnimationFrame(() => {
                fitting = false;
                fitTerminal();
            });
            return;
        }
        host.style.transform = `scale(${factor})`;
    }

    // The picture at whole device pixels a pixel where they fill most of the
    // room (two thirds of what would fit), else scaled to fill it: drawn
    // pixel by pixel when magnified, smoothed only when made smaller, so
    // that no line of it drops out. At two or more device pixels to a CSS
    // pixel the uneven pixels of a scale in between do not show, and the
    // picture fills the room.
    function fitPicture() {
        const ratio = window.devicePixelRatio || 1;
        const fits = Math.min((screen.clientWidth * ratio) / canvas.width, (screen.clientHeight * ratio) / canvas.height);
        const whole = Math.floor(fits);
        const scale = ratio < 2 && whole >= 1 && whole >= (2 / 3) * fits ? whole : fits;
        canvas.style.width = `${(canvas.width * scale) / ratio}px`;
        canvas.style.height = `${(canvas.height * scale) / ratio}px`;
        canvas.classList.toggle("smooth", scale < 1);
    }

    const fit = () => {
        fitTerminal();
        fitPicture();
    };
    new ResizeObserver(fit).observe(screen);
    window.addEventListener("resize", fit);

    // The keyboard as a terminal's line discipline delivers it: bytes in
    // order, except Ctrl-C, which is the break and drops the keys not read.
    const keys = {
        bytes: [],
        interrupt: false,
        waiter: null,
        pictureClicked: false,

        reset() {
            this.bytes = [];
            this.interrupt = false;
            this.pictureClicked = false;
            this.wake();
        },
        type(data) {
            const typed = new TextEncoder().encode(data);
            for (const byte of typed) {
                if (byte === 3) {
                    this.interrupt = true;
                    this.bytes = [];
                } else {
                    this.bytes.push(byte);
                }
            }
            this.wake();
        },
        wake() {
            if (this.waiter !== null && this.waiter.ready()) {
                const waiter = this.waiter;
                this.waiter = null;
                waiter.resolve();
            }
        },
        found(wantInput) {
            let found = 0;
            if (wantInput && this.bytes.length > 0) {
                found |= 1;
            }
            if (this.interrupt) {
                this.interrupt = false;
                found |= 2;
            }
            return found;
        },
    };

    let running = null; // the program's instance while it runs, else null
    let storage = null; // the file system that holds the parameter file
    let stamp = ""; // how the parameter folder looked when last kept

    function folderStamp(fs) {
        try {
            return fs
                .readdir(dataFolder)
                .filter((name) => name !== "." && name !== "..")
                .map((name) => {
                    const st = fs.stat(`${dataFolder}/${name}`);
                    return `${name}:${st.size}:${st.mtime.getTime()}`;
                })
                .join("/");
        } catch (e) {
            return "";
        }
    }

    function sync(fs, populate) {
        return new Promise((resolve, reject) => {
            fs.syncfs(populate, (error) => (error ? reject(error) : resolve()));
        });
    }

    // Copies the parameter folder to IndexedDB when it changed since.
    async function keep() {
        if (storage === null) {
            return;
        }
        const now = folderStamp(storage.fs);
        if (now === stamp) {
            return;
        }
        stamp = now;
        try {
            await sync(storage.fs, false);
        } catch (error) {
            say(t("notKept")(error));
        }
    }

    // What the program calls (web/*.cpp).
    const page = {
        write(bytes) {
            if (!loadingNote.hidden) {
                loadingNote.hidden = true;
            }
            terminal.write(bytes);
        },
        poll(wantInput) {
            return keys.found(wantInput);
        },
        async wait(timeoutMs, wantInput) {
            await keep();
            const ready = () => keys.interrupt || (wantInput && keys.bytes.length > 0);
            if (!ready()) {
                await new Promise((resolve) => {
                    let timer = null;
                    keys.waiter = {
                        ready,
                        resolve() {
                            if (timer !== null) {
                                clearTimeout(timer);
                            }
                            resolve();
                        },
                    };
                    if (timeoutMs >= 0) {
                        timer = setTimeout(() => {
                            keys.waiter = null;
                            resolve();
                        }, timeoutMs);
                    }
                });
            }
            return keys.found(wantInput);
        },
        take(capacity) {
            return Uint8Array.from(keys.bytes.splice(0, capacity));
        },
        discard() {
            keys.bytes = [];
        },

        async openStorage(fs, idbfs) {
            fs.mkdir(dataFolder);
            let kept = true;
            try {
                fs.mount(idbfs, {}, dataFolder);
                await sync(fs, true);
            } catch (error) {
                kept = false;
                say(t("noStorage"));
            }
            fs.chdir(dataFolder);
            storage = { fs, kept };
            stamp = folderStamp(fs);
            downloadButton.disabled = false;
            loadButton.disabled = false;
        },
        async saveStorage() {
            await keep();
        },

        showPicture(rgba, width, height) {
            const context = canvas.getContext("2d");
            context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
            if (canvas.hidden) {
                keys.pictureClicked = false;
                canvas.hidden = false;
                screen.classList.add("picture");
                fitPicture();
            }
        },
        takePictureClick() {
            const clicked = keys.pictureClicked;
            keys.pictureClicked = false;
            return clicked;
        },
        hidePicture() {
            canvas.hidden = true;
            screen.classList.remove("picture");
            terminal.focus();
        },
    };

    // The program, compiled once: a new run needs no network.
    let compiled = null;
    function compile() {
        if (compiled === null) {
            compiled = fetch("kyvadlo.wasm")
                .then((response) => {
                    if (!response.ok) {
                        throw new Error(`kyvadlo.wasm: ${response.status}`);
                    }
                    return response.arrayBuffer();
                })
                .then((bytes) => WebAssembly.compile(bytes));
            compiled.catch(() => {
                compiled = null;
            });
        }
        return compiled;
    }

    function ended(status, text) {
        running = null;
        keys.reset();
        kyvadlo.status = status;
        canvas.hidden = true;
        screen.classList.remove("picture");
        loadingNote.hidden = true;
        endText.textContent = text;
        endBar.hidden = false;
        if (restartWanted) {
            restartWanted = false;
            startRun();
            return;
        }
        if (!panels.dialogue.hidden) {
            restartButton.focus();
        }
    }

    function startRun() {
        if (running !== null || terminal === null) {
            return;
        }
        endBar.hidden = true;
        kyvadlo.status = null;
        kyvadlo.runs += 1;
        keys.reset();
        terminal.reset();
        terminal.focus();
        const instance = {
            page,
            arguments: edition === "original" ? [] : ["--lang", edition],
            instantiateWasm(imports, done) {
                compile()
                    .then((module) => WebAssembly.instantiate(module, imports).then((made) => done(made, module)))
                    .catch((error) => ended(-1, t("notStarted")(error)));
                return {};
            },
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            onExit: (status) => ended(status, endingWords(status)),
            onAbort: (what) => ended(-1, t("failed")(what)),
        };
        running = instance;
        createKyvadlo(instance);
    }

    // The terminal and the program, loaded when the view is first shown.
    function openDialogue() {
        if (opened !== null) {
            requestAnimationFrame(fit);
            if (terminal !== null && running !== null) {
                terminal.focus();
            }
            return opened;
        }
        opened = Promise.all([loadStyle("xterm-xterm.css"), loadScript("xterm-xterm.js"), loadScript("kyvadlo.js")])
            .then(() => {
                terminal = new Terminal({
                    cols: columns,
                    rows: rows,
                    fontFamily: "monospace",
                    fontSize: baseFontSize,
                    cursorBlink: true,
                    scrollback: 0,
                    screenReaderMode: false,
                    theme: { background: "#000000", foreground: "#aaaaaa" },
                });
                terminal.open(host);
                kyvadlo.terminal = terminal;
                // Ctrl+C (Cmd+C) with text selected copies it; without a
                // selection Ctrl+C stays the break.
                terminal.attachCustomKeyEventHandler((event) => {
                    const copyKey = (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "c";
                    if (copyKey && terminal.hasSelection()) {
                        if (event.type === "keydown") {
                            const selected = terminal.getSelection();
                            copyText(selected).then((done) => say(t(done ? "copied" : "notCopied")));
                        }
                        event.preventDefault();
                        return false;
                    }
                    return true;
                });
                terminal.onData((data) => {
                    if (running !== null) {
                        keys.type(data);
                    }
                });
                fit();
                startRun();
            })
            .catch((error) => {
                opened = null;
                ended(-1, t("notStarted")(error));
            });
        return opened;
    }

    canvas.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        keys.pictureClicked = true;
        terminal.focus();
    });

    // The keys a phone's keyboard lacks, as buttons that type them.
    const touchBytes = { "page-up": "\x1b[5~", "page-down": "\x1b[6~", enter: "\r" };
    for (const button of document.querySelectorAll("#touch-keys button")) {
        button.addEventListener("pointerdown", (event) => event.preventDefault());
        button.addEventListener("click", () => {
            if (running !== null) {
                keys.type(touchBytes[button.dataset.keyBytes]);
            }
        });
    }

    // The program's exit unwinds through the browser's event loop as an
    // exception of its own; the status has been taken by then.
    const isExit = (error) => error && error.name === "ExitStatus";
    window.addEventListener("error", (event) => {
        if (isExit(event.error)) {
            event.preventDefault();
        }
    });
    window.addEventListener("unhandledrejection", (event) => {
        if (isExit(event.reason)) {
            event.preventDefault();
        }
    });

    restartButton.addEventListener("click", startRun);

    downloadButton.addEventListener("click", () => {
        let bytes;
        try {
            bytes = storage.fs.readFile(dataPath);
        } catch (e) {
            say(t("noFileYet"));
            terminal.focus();
            return;
        }
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        link.download = dataFile;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        terminal.focus();
    });

    loadButton.addEventListener("click", () => loadInput.click());
    loadInput.addEventListener("change", async () => {
        const file = loadInput.files[0];
        loadInput.value = "";
        if (!file) {
            return;
        }
        try {
            const bytes = new Uint8Array(await file.arrayBuffer());
            storage.fs.writeFile(dataPath, bytes);
            await keep();
            say(t("loaded")(bytes.length, file.name));
        } catch (error) {
            say(t("notLoaded")(file.name, error));
        }
        terminal.focus();
    });

    // The page's files kept for a visit without network, where the browser
    // allows it (https, or a server on the same computer).
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("service-worker.js").catch(() => {});
    }

    // On a narrow screen the lab is the first view; the address may ask
    // for either.
    const narrow = window.matchMedia("(max-width: 700px)").matches;
    showView(viewOfAddress() ?? (narrow ? "lab" : "dialogue"));
    applyTexts();
})();
