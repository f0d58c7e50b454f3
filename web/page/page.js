// The page around the program: the terminal (xterm.js), the picture's
// canvas, the parameter file in the browser's storage, and a new run after
// each end. The program reaches all of it through `page` (web/*.cpp).
"use strict";

(() => {
    const columns = 80;
    const rows = 25;
    const dataFolder = "/data";
    const dataFile = "Kyvadlo.Dat";
    const dataPath = `${dataFolder}/${dataFile}`;

    const screen = document.getElementById("screen");
    const canvas = document.getElementById("graph");
    const endBar = document.getElementById("end");
    const endText = document.getElementById("end-text");
    const restartButton = document.getElementById("restart");
    const downloadButton = document.getElementById("download");
    const loadButton = document.getElementById("load");
    const loadInput = document.getElementById("load-file");
    const note = document.getElementById("note");

    const terminal = new Terminal({
        cols: columns,
        rows: rows,
        fontFamily: "monospace",
        fontSize: 16,
        cursorBlink: true,
        scrollback: 0,
        theme: { background: "#000000", foreground: "#aaaaaa" },
    });
    terminal.open(document.getElementById("terminal"));

    // The terminal, 80 x 25 at its own font size, scaled as a whole to fill
    // the room the page has for it.
    function fitTerminal() {
        const host = document.getElementById("terminal");
        const width = host.offsetWidth;
        const height = host.offsetHeight;
        if (width === 0 || height === 0) {
            return;
        }
        const factor = Math.min(screen.clientWidth / width, screen.clientHeight / height);
        host.style.transform = `scale(${factor})`;
    }

    // Whole device pixels for each pixel of the picture, as many as fit.
    function fitPicture() {
        const ratio = window.devicePixelRatio || 1;
        const across = Math.floor((screen.clientWidth * ratio) / canvas.width);
        const down = Math.floor((screen.clientHeight * ratio) / canvas.height);
        const scale = Math.max(1, Math.min(across, down));
        canvas.style.width = `${(canvas.width * scale) / ratio}px`;
        canvas.style.height = `${(canvas.height * scale) / ratio}px`;
    }

    // The room changes with the window and with the bar below (the line at
    // the end of a run may wrap); a zoom changes the device pixels.
    const fit = () => {
        fitTerminal();
        fitPicture();
    };
    new ResizeObserver(fit).observe(screen);
    window.addEventListener("resize", fit);
    fitTerminal();
    fitPicture();

    function say(text) {
        note.textContent = text;
    }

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
    let stamp = "";     // how the parameter folder looked when last kept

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
            say(`Soubor ${dataFile} se v prohlizeci neulozil: ${error}`);
        }
    }

    // What the program calls (web/*.cpp).
    const page = {
        write(bytes) {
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
                say(`Prohlizec neuklada soubory; ${dataFile} vydrzi jen do zavreni stranky.`);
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
            terminal.focus();
        },
    };

    terminal.onData((data) => {
        if (running !== null) {
            keys.type(data);
        }
    });
    canvas.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        keys.pictureClicked = true;
        terminal.focus();
    });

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

    const kyvadlo = {
        terminal,
        status: null,  // the status of the last run once it ended
        runs: 0,       // runs started since the page was loaded
        restart: start,
    };
    window.kyvadlo = kyvadlo;

    function ended(status, text) {
        running = null;
        keys.reset();
        kyvadlo.status = status;
        canvas.hidden = true;
        endText.textContent = text;
        endBar.hidden = false;
        restartButton.focus();
    }

    function start() {
        if (running !== null) {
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
            instantiateWasm(imports, done) {
                compile()
                    .then((module) =>
                        WebAssembly.instantiate(module, imports).then((made) => done(made, module)))
                    .catch((error) => ended(-1, `Program se nenacetl: ${error}`));
                return {};
            },
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            onExit: (status) => ended(status, `Program skoncil (status ${status}).`),
            onAbort: (what) => ended(-1, `Program selhal: ${what}`),
        };
        running = instance;
        createKyvadlo(instance);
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

    restartButton.addEventListener("click", start);

    downloadButton.addEventListener("click", () => {
        let bytes;
        try {
            bytes = storage.fs.readFile(dataPath);
        } catch (e) {
            say(`Soubor ${dataFile} zatim neni: zadejte parametry a program ho ulozi.`);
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
            say(`${dataFile} nahran (${bytes.length} bajtu) z ${file.name}.`);
        } catch (error) {
            say(`${file.name} se nenahral: ${error}`);
        }
        terminal.focus();
    });

    // The page's files kept for a visit without network, where the browser
    // allows it (https, or a server on the same computer).
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("service-worker.js").catch(() => {});
    }

    start();
})();
