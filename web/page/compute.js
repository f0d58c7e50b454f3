// The program's computations for the lab and for whoever embeds the page:
// window.kyvadlo.deflection, .speed, .table and .fit give the objects that
// `kyvadlo deflection|speed|table|fit --format json` writes, computed by the
// program itself (kyvadlo-lab.wasm, web/LabCalls.cpp). A computation that
// stops throws a KyvadloFailure with the run-time error's code and words.
"use strict";

(() => {
    const kyvadlo = window.kyvadlo;

    class KyvadloFailure extends Error {
        constructor(code, message) {
            super(message);
            this.name = "KyvadloFailure";
            this.code = code;
        }
    }

    function announceFailure(error) {
        document.dispatchEvent(new CustomEvent("kyvadlo-computations-failed", { detail: error }));
    }

    // The module's code is fetched and compiled while its script loads.
    const compiled = fetch("kyvadlo-lab.wasm").then((response) => {
        if (!response.ok) {
            throw new Error(`kyvadlo-lab.wasm: ${response.status}`);
        }
        return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
    compiled.catch(announceFailure);
    const script = document.createElement("script");
    script.src = "kyvadlo-lab.js";
    script.onerror = () => announceFailure(new Error("kyvadlo-lab.js did not load"));
    script.onload = () => {
        createKyvadloLab({
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            instantiateWasm(imports, done) {
                compiled
                    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
                    .catch(announceFailure);
                return {};
            },
        }).then(ready, announceFailure);
    };
    document.body.append(script);

    function ready(lab) {
        const czech = () => (kyvadlo.language === "cs" ? 1 : 0);

        // The answer of a call: the JSON object, or the failure thrown.
        function parse(pointer) {
            const answer = JSON.parse(lab.UTF8ToString(pointer));
            if (answer !== null && typeof answer === "object" && "error" in answer && Object.keys(answer).length === 1) {
                throw new KyvadloFailure(answer.error.code, answer.error.message);
            }
            return answer;
        }

        function number(value, name) {
            const n = typeof value === "string" ? readNumber(value) : value;
            if (typeof n !== "number" || !Number.isFinite(n)) {
                throw new TypeError(`${name}: ${JSON.stringify(value)} is not a number`);
            }
            return n;
        }

        function parameters(args) {
            if (args === null || typeof args !== "object") {
                throw new TypeError("the arguments are one object: {ms, mk, r, l, ...}");
            }
            return ["ms", "mk", "r", "l"].map((name) => number(args[name], name));
        }

        // A number as the program reads one, with a decimal point or comma;
        // NaN when the text is not one number.
        function readNumber(text) {
            const size = lab.lengthBytesUTF8(String(text)) + 1;
            const at = lab._malloc(size);
            try {
                lab.stringToUTF8(String(text), at, size);
                return lab._labReadNumber(at);
            } finally {
                lab._free(at);
            }
        }

        // What a call answers: JSON, CSV, or CSV with the decimal comma.
        const json = 0;
        const csvForm = (decimalComma) => (decimalComma ? 2 : 1);
        function answerText(pointer) {
            const text = lab.UTF8ToString(pointer);
            if (text.startsWith('{"error":')) {
                parse(pointer);
            }
            return text;
        }

        function deflectionIn(args, form) {
            const p = parameters(args);
            return lab._labDeflection(...p, number(args.vs, "vs"), form, czech());
        }
        const deflection = (args) => parse(deflectionIn(args, json));

        const kinds = ["angle", "x", "y"];
        function speedIn(args, form) {
            const p = parameters(args);
            const kind = args.kind ?? "angle";
            if (!kinds.includes(kind)) {
                throw new TypeError(`kind: ${JSON.stringify(kind)} is not angle, x or y`);
            }
            const values = Array.isArray(args.values) ? args.values : [args.values];
            if (values.length === 0) {
                throw new TypeError("values: at least one measured value");
            }
            const measured = values.map((v, i) => number(v, `values[${i}]`));
            const uncertainty = (name) => {
                const value = args[name];
                if (value === undefined || value === null) {
                    return NaN;
                }
                const u = number(value, name);
                if (u < 0) {
                    throw new TypeError(`${name}: ${value} is negative`);
                }
                return u;
            };
            for (const other of kinds) {
                if (other !== kind && args[`u_${other}`] !== undefined && args[`u_${other}`] !== null) {
                    throw new TypeError(`u_${other} goes with kind ${other}, not with ${kind}`);
                }
            }
            let coverage = NaN;
            if (args.k !== undefined && args.k !== null) {
                coverage = number(args.k, "k");
                if (!(coverage > 0)) {
                    throw new TypeError(`k: ${args.k} is not above 0`);
                }
            }
            const at = lab._malloc(measured.length * 8);
            try {
                lab.HEAPF64.set(measured, at / 8);
                return lab._labSpeed(
                        ...p,
                        kinds.indexOf(kind),
                        at,
                        measured.length,
                        uncertainty(`u_${kind}`),
                        uncertainty("u_ms"),
                        uncertainty("u_mk"),
                        uncertainty("u_r"),
                        uncertainty("u_l"),
                        coverage,
                        form,
                        czech(),
                    );
            } finally {
                lab._free(at);
            }
        }

        const speed = (args) => parse(speedIn(args, json));

        function tableIn(args, form) {
            const p = parameters(args);
            return lab._labTable(...p, number(args.from, "from"), number(args.to, "to"), number(args.step, "step"), form, czech());
        }
        const table = (args) => parse(tableIn(args, json));

        // The commands' CSV, by the same printer: with points and commas,
        // or with decimal commas and semicolons (--decimal-comma).
        const csv = {
            deflection: (args, decimalComma) => answerText(deflectionIn(args, csvForm(decimalComma))),
            speed: (args, decimalComma) => answerText(speedIn(args, csvForm(decimalComma))),
            table: (args, decimalComma) => answerText(tableIn(args, csvForm(decimalComma))),
        };

        // The fit of a tracked swing: args.csv is the file's text (or its
        // bytes, a Uint8Array); pivot_x and pivot_y go together. The answer
        // is the fit command's: its results, or {problem, line, column,
        // field} for a file it refuses.
        function fit(args) {
            const p = parameters(args);
            const given = (name) => args[name] !== undefined && args[name] !== null;
            if (given("pivot_x") !== given("pivot_y")) {
                throw new TypeError("pivot_x and pivot_y go together");
            }
            const pivotX = given("pivot_x") ? number(args.pivot_x, "pivot_x") : NaN;
            const pivotY = given("pivot_y") ? number(args.pivot_y, "pivot_y") : NaN;
            const bytes = args.csv instanceof Uint8Array ? args.csv : new TextEncoder().encode(String(args.csv ?? ""));
            const at = lab._malloc(Math.max(1, bytes.length));
            try {
                lab.HEAPU8.set(bytes, at);
                return parse(lab._labFit(...p, at, bytes.length, pivotX, pivotY, args.y_down ? 1 : 0, args.fit_drag ? 1 : 0, czech()));
            } finally {
                lab._free(at);
            }
        }
        // The last fit's picture laid out at width x height; null without one.
        const fitScene = (width, height) => parse(lab._labFitScene(width, height, czech()));

        // For the lab's animation: the samples of the swing (t and theta
        // without and with drag, rad) and its first swings.
        function samples() {
            const count = lab._labSampleCount();
            const at = lab._labSamples() / 8;
            return lab.HEAPF64.slice(at, at + count);
        }
        function swing(args, interval, until) {
            const p = parameters(args);
            const first = parse(lab._labSwing(...p, number(args.vs, "vs"), interval, until, czech()));
            return { ...first, samples: samples() };
        }
        // A speed and its standard uncertainty as a report states them:
        // {standard, expanded (k), relative_percent}.
        function statedResult(value, u, k = 2) {
            return JSON.parse(lab.UTF8ToString(lab._labResultLines(value, u, k)));
        }
        // The report pictures laid out at width x height: the shapes to draw.
        function balanceScene(args, width, height) {
            const p = parameters(args);
            return parse(lab._labBalanceScene(...p, number(args.vs, "vs"), width, height, czech()));
        }
        function swingScene(args, width, height) {
            const p = parameters(args);
            return parse(lab._labSwingScene(...p, number(args.vs, "vs"), width, height, czech()));
        }

        Object.assign(kyvadlo, { deflection, speed, table, fit, readNumber, KyvadloFailure });
        kyvadlo.lab = Object.assign(kyvadlo.lab ?? {}, { swing, statedResult, balanceScene, swingScene, fitScene, csv });
        document.dispatchEvent(new CustomEvent("kyvadlo-computations"));
    }
})();
