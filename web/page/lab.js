// The lab view: the parameters as numbers and sliders, the deflection and
// the energy recomputed at every change, the swing animated, the balance
// graph, a measurement series, the fit of a swing tracked from a video (a
// file chosen or dropped), a table and the exports. Every number comes
// from the program's computations (compute.js); each shown number carries
// its JSON path (data-key) and its full value (data-value).
"use strict";

(() => {
    const kyvadlo = window.kyvadlo;
    kyvadlo.lab = kyvadlo.lab ?? {};
    const texts = window.kyvadloTexts;
    const t = (key) => texts[kyvadlo.language][key];
    const $ = (id) => document.getElementById(id);

    const names = ["ms", "mk", "r", "l", "vs"];
    let computing = false; // the program's computations are loaded
    const numberField = (name) => document.querySelector(`#inputs input[name="${name}"]`);
    const slider = (name) => $(`slider-${name}`);

    // ---- numbers as shown: six significant digits, the language's decimal
    // mark; the full value stays in data-value.

    function shown(value, digits = 6) {
        if (typeof value !== "number" || !Number.isFinite(value)) {
            return "—";
        }
        let text = value.toPrecision(digits);
        if (!text.includes("e")) {
            text = text.includes(".") ? text.replace(/\.?0+$/, "") : text;
        } else {
            text = text.replace(/\.?0+e/, "e");
        }
        return kyvadlo.language === "cs" ? text.replace(".", ",").replace("-", "−") : text.replace("-", "−");
    }

    function setNumber(element, value) {
        if (typeof value === "number" && Number.isFinite(value)) {
            element.dataset.value = String(value);
        } else {
            delete element.dataset.value;
        }
        element.textContent = shown(value);
    }

    const pathValue = (object, path) => path.split(".").reduce((at, key) => (at == null ? undefined : at[key]), object);

    function numberCell(tag, key, value) {
        const cell = document.createElement(tag);
        cell.className = "num";
        cell.dataset.key = key;
        setNumber(cell, value);
        return cell;
    }

    function textCell(tag, text) {
        const cell = document.createElement(tag);
        cell.textContent = text;
        return cell;
    }

    function showProblem(element, error) {
        if (error === null) {
            element.hidden = true;
            element.textContent = "";
            return;
        }
        element.hidden = false;
        element.textContent =
            error instanceof kyvadlo.KyvadloFailure ? t("problem")(error.message, error.code) : String(error.message ?? error);
    }

    // ---- the parameters

    function readField(input) {
        const value = kyvadlo.readNumber(input.value);
        const error = $(`err-${input.name}`);
        const bad = !Number.isFinite(value);
        input.setAttribute("aria-invalid", bad ? "true" : "false");
        if (error) {
            error.textContent = bad ? t("notANumber") : "";
        }
        return bad ? null : value;
    }

    function parameters() {
        const p = {};
        let complete = true;
        for (const name of names) {
            const value = readField(numberField(name));
            complete = complete && value !== null;
            p[name] = value;
        }
        return complete ? p : null;
    }

    // ---- the deflection and the energy

    let current = null; // the last deflection object, or null
    let announceTimer = null;

    function announce() {
        clearTimeout(announceTimer);
        announceTimer = setTimeout(() => {
            $("lab-announce").textContent =
                current === null
                    ? $("lab-problem").textContent
                    : t("announce")(shown(current.without_drag.deflection_deg, 4), shown(current.with_drag.deflection_deg, 4));
        }, 700);
    }

    function showDeflection(result) {
        for (const element of $("results").querySelectorAll("[data-key]")) {
            setNumber(element, result === null ? undefined : pathValue(result, element.dataset.key));
        }
        // Each bar against its group's whole: the impact against the
        // bullet's energy, the swing against what the impact kept.
        for (const bar of $("ledger").querySelectorAll("[data-bar]")) {
            const value = result === null ? 0 : result.energy[bar.dataset.bar];
            const whole = result === null ? 0 : result.energy[bar.dataset.of];
            const share = whole > 0 ? Math.max(0, Math.min(1, value / whole)) : 0;
            bar.style.width = `${share * 100}%`;
        }
    }

    // Recomputes everything that follows the parameters; the pictures and
    // the other panels follow at their own pace.
    function recompute() {
        const p = parameters();
        let result = null;
        if (p !== null) {
            try {
                result = kyvadlo.deflection(p);
                showProblem($("lab-problem"), null);
            } catch (error) {
                showProblem($("lab-problem"), error);
            }
        }
        current = result;
        showDeflection(result);
        announce();
        if (kyvadlo.lab.firstResultAt === undefined) {
            kyvadlo.lab.firstResultAt = performance.now();
        }
        pictureSoon();
        swingChanged(p);
        laterPanels();
        return result;
    }
    kyvadlo.lab.recompute = recompute;
    kyvadlo.lab.drawBalance = () => drawBalance();

    // The balance graph follows at the next frame, so that the numbers show
    // first.
    let picturePending = false;
    function pictureSoon() {
        if (!picturePending) {
            picturePending = true;
            requestAnimationFrame(() => {
                picturePending = false;
                drawBalance();
            });
        }
    }

    // A change while a slider moves is computed at the next frame, at most
    // once a frame.
    let pending = false;
    function recomputeSoon() {
        if (!pending) {
            pending = true;
            requestAnimationFrame(() => {
                pending = false;
                recompute();
            });
        }
    }

    for (const name of names) {
        const input = numberField(name);
        const range = slider(name);
        range.addEventListener("input", () => {
            input.value = kyvadlo.language === "cs" ? range.value.replace(".", ",") : range.value;
            recomputeSoon();
        });
        input.addEventListener("input", () => {
            const value = kyvadlo.readNumber(input.value);
            if (Number.isFinite(value)) {
                range.value = String(value);
            }
            recomputeSoon();
        });
    }
    $("inputs").addEventListener("submit", (event) => event.preventDefault());

    // ---- the series and the table follow a moment after the last change

    let panelsTimer = null;
    function laterPanels() {
        clearTimeout(panelsTimer);
        panelsTimer = setTimeout(() => {
            computeSeries();
            computeTable();
            computeFit();
        }, 150);
    }

    // ---- a measurement series

    const units = { angle: "[°]", x: "[m]", y: "[m]" };
    let series = null; // {args, result} of the last series
    const optionalNumber = (input) => {
        if (input.value.trim() === "") {
            return { value: undefined, bad: false };
        }
        const value = kyvadlo.readNumber(input.value);
        input.setAttribute("aria-invalid", Number.isFinite(value) ? "false" : "true");
        return { value: Number.isFinite(value) ? value : undefined, bad: !Number.isFinite(value) };
    };

    function seriesValues(text) {
        return text
            .split(/[\r\n;\t]+/)
            .map((part) => part.trim())
            .filter((part) => part !== "");
    }

    function computeSeries() {
        const problem = $("series-problem");
        const out = $("series-results");
        series = null;
        out.replaceChildren();
        const p = parameters();
        if (p === null) {
            showProblem(problem, null);
            return;
        }
        const kind = $("kind").value;
        $("u-value-unit").textContent = units[kind];
        const parts = seriesValues($("series").value);
        if (parts.length === 0) {
            showProblem(problem, new Error(t("seriesEmpty")));
            return;
        }
        const values = [];
        for (let i = 0; i < parts.length; ++i) {
            const value = kyvadlo.readNumber(parts[i]);
            if (!Number.isFinite(value)) {
                showProblem(problem, new Error(t("seriesBadValue")(i + 1, parts[i])));
                return;
            }
            values.push(value);
        }
        const args = { ms: p.ms, mk: p.mk, r: p.r, l: p.l, kind, values };
        for (const [field, name] of [
            ["u_value", `u_${kind}`],
            ["u_ms", "u_ms"],
            ["u_mk", "u_mk"],
            ["u_r", "u_r"],
            ["u_l", "u_l"],
            ["k", "k"],
        ]) {
            const u = optionalNumber($(field));
            if (u.bad) {
                showProblem(problem, new Error(`${t("uOf")} ${name.slice(2)}: ${t("notANumber")}`));
                return;
            }
            if (u.value !== undefined) {
                args[name] = u.value;
            }
        }
        let result;
        try {
            result = kyvadlo.speed(args);
        } catch (error) {
            showProblem(problem, error);
            return;
        }
        showProblem(problem, null);
        series = { args, result };

        const table = document.createElement("table");
        const head = table.createTHead().insertRow();
        for (const key of ["measurement", "measuredValue", "speedWithout", "speedWith"]) {
            const th = textCell("th", t(key));
            th.scope = "col";
            head.append(th);
        }
        const body = table.createTBody();
        result.measurements.forEach((m, i) => {
            const row = body.insertRow();
            row.append(textCell("th", String(i + 1)));
            row.append(numberCell("td", `measurements.${i}.value`, m.value));
            row.append(numberCell("td", `measurements.${i}.without_drag`, m.without_drag));
            row.append(numberCell("td", `measurements.${i}.with_drag`, m.with_drag));
        });
        for (const [key, label] of [
            ["mean", "mean"],
            ["u_a", "uA"],
            ["u_b", "uB"],
            ["u_combined", "uC"],
        ]) {
            if (result.without_drag[key] === null && result.with_drag[key] === null) {
                continue;
            }
            const row = body.insertRow();
            const th = textCell("th", t(label));
            th.colSpan = 2;
            th.scope = "row";
            row.append(th);
            row.append(numberCell("td", `without_drag.${key}`, result.without_drag[key]));
            row.append(numberCell("td", `with_drag.${key}`, result.with_drag[key]));
        }
        out.append(table);
        for (const line of seriesResultLines(result, args.k ?? 2)) {
            const p = document.createElement("p");
            p.className = "result-line";
            p.textContent = line;
            out.append(p);
        }
    }

    // The lines a report states, as the speed command gives them: the
    // rounded result with its standard uncertainty and its relative one,
    // and the expanded uncertainty for the coverage factor k.
    function seriesResultLines(result, k) {
        const lines = [];
        for (const [key, label] of [
            ["without_drag", "withoutDrag"],
            ["with_drag", "withDrag"],
        ]) {
            const s = result[key];
            const u = s.u_combined ?? s.u_a;
            if (!s.result || u === null) {
                lines.push(`${t(label)}: vs = ${shown(s.mean)} m/s`);
                continue;
            }
            const stated = kyvadlo.lab.statedResult(s.mean, u, k);
            const relative = s.result.relative_percent === null ? "" : ` (ur = ${shown(s.result.relative_percent)} %)`;
            lines.push(`${t(label)}: ${s.result.text}${relative}; ${stated.expanded}`);
        }
        return lines;
    }

    for (const id of ["series", "kind", "u_value", "u_ms", "u_mk", "u_r", "u_l", "k"]) {
        $(id).addEventListener("input", () => {
            clearTimeout(panelsTimer);
            panelsTimer = setTimeout(computeSeries, 60);
        });
    }

    // ---- the fit of a swing tracked from a video

    let fit = null; // {args, result} of the last fit that gave results
    let trackedText = null; // the chosen or dropped file's text
    const fitRows = [
        ["vs", "fitVs"],
        ["vs_uncertainty", "fitU"],
        ["angular_speed_rad_s", "fitOmega"],
        ["impact_time_s", "fitImpact"],
        ["drag.b_model", "fitBModel"],
        ["drag.b_fitted", "fitBFitted"],
        ["drag.b_uncertainty", "fitBU"],
        ["residual_rms_deg", "fitRms"],
        ["points", "fitPoints"],
        ["largest_deflection_deg.fitted_curve", "fitLargestCurve"],
        ["largest_deflection_deg.dialogue", "fitLargestDialogue"],
    ];

    function refusedWords(result) {
        const what = t("fitProblems")[result.problem] ?? result.problem.replaceAll("_", " ");
        return t("fitRefused")(what, result.line, result.column);
    }

    function computeFit() {
        const problem = $("fit-problem");
        const out = $("fit-results");
        const canvas = $("fit-plot");
        fit = null;
        out.replaceChildren();
        canvas.hidden = true;
        const p = parameters();
        if (p === null || trackedText === null) {
            showProblem(problem, null);
            return;
        }
        const args = { ms: p.ms, mk: p.mk, r: p.r, l: p.l, csv: trackedText, y_down: $("y_down").checked, fit_drag: $("fit_drag").checked };
        const pivotX = optionalNumber($("pivot_x"));
        const pivotY = optionalNumber($("pivot_y"));
        if (pivotX.bad || pivotY.bad) {
            showProblem(problem, new Error(`${t(pivotX.bad ? "pivotX" : "pivotY")}: ${t("notANumber")}`));
            return;
        }
        if ((pivotX.value === undefined) !== (pivotY.value === undefined)) {
            showProblem(problem, new Error(t("fitPivotPair")));
            return;
        }
        if (pivotX.value !== undefined) {
            args.pivot_x = pivotX.value;
            args.pivot_y = pivotY.value;
        }
        let result;
        try {
            result = kyvadlo.fit(args);
        } catch (error) {
            showProblem(problem, error);
            return;
        }
        if ("problem" in result) {
            showProblem(problem, new Error(refusedWords(result)));
            return;
        }
        showProblem(problem, null);
        fit = { args, result };
        const line = document.createElement("p");
        line.className = "result-line";
        line.textContent = result.result.text;
        out.append(line);
        const table = document.createElement("table");
        const body = table.createTBody();
        for (const [key, label] of fitRows) {
            const row = body.insertRow();
            const th = textCell("th", t(label));
            th.scope = "row";
            row.append(th);
            row.append(numberCell("td", key, pathValue(result, key)));
        }
        out.append(table);
        canvas.hidden = false;
        drawFitPlot();
    }

    function drawFitPlot() {
        const canvas = $("fit-plot");
        if (!computing || fit === null) {
            return;
        }
        const width = $("fit-results").getBoundingClientRect().width;
        const height = Math.round(width * 0.62);
        canvas.style.height = `${height}px`;
        if (width < 100) {
            return;
        }
        try {
            const scene = kyvadlo.lab.fitScene(width, height);
            if (scene === null) {
                clearCanvas(canvas, width, height);
            } else {
                drawScene(canvas, scene);
            }
        } catch (error) {
            clearCanvas(canvas, width, height);
        }
    }

    async function takeTracked(file) {
        if (!file) {
            return;
        }
        trackedText = await file.text();
        if (computing) {
            computeFit();
        }
    }

    $("tracked").addEventListener("change", (event) => takeTracked(event.target.files[0]));
    const fitPanel = $("fit-panel");
    fitPanel.addEventListener("dragover", (event) => {
        event.preventDefault();
        fitPanel.classList.add("dropping");
    });
    fitPanel.addEventListener("dragleave", () => fitPanel.classList.remove("dropping"));
    fitPanel.addEventListener("drop", (event) => {
        event.preventDefault();
        fitPanel.classList.remove("dropping");
        takeTracked(event.dataTransfer.files[0]);
    });
    let fitTimer = null;
    for (const id of ["pivot_x", "pivot_y", "y_down", "fit_drag"]) {
        $(id).addEventListener(id.startsWith("pivot") ? "input" : "change", () => {
            clearTimeout(fitTimer);
            fitTimer = setTimeout(computeFit, 60);
        });
    }
    new ResizeObserver(() => drawFitPlot()).observe(fitPanel);

    // ---- the table

    let table = null; // {args, result} of the last table
    function computeTable() {
        const problem = $("table-problem");
        const out = $("speed-table");
        table = null;
        out.replaceChildren();
        const p = parameters();
        if (p === null) {
            return;
        }
        const range = {};
        for (const name of ["from", "to", "step"]) {
            const value = readField($(name));
            if (value === null) {
                showProblem(problem, new Error(t("notANumber")));
                return;
            }
            range[name] = value;
        }
        const args = { ms: p.ms, mk: p.mk, r: p.r, l: p.l, ...range };
        let result;
        try {
            result = kyvadlo.table(args);
        } catch (error) {
            showProblem(problem, error.code === 2 ? new Error(t("noRows")) : error);
            return;
        }
        showProblem(problem, null);
        table = { args, result };
        const head = out.createTHead().insertRow();
        for (const key of ["tableVs", "tableWithout", "tableWith", "tableCorrection"]) {
            const th = textCell("th", t(key));
            th.scope = "col";
            head.append(th);
        }
        const body = out.createTBody();
        result.rows.forEach((row, i) => {
            const tr = body.insertRow();
            const th = numberCell("th", `rows.${i}.vs`, row.vs);
            th.scope = "row";
            tr.append(th);
            if (row.over_the_top) {
                const cell = textCell("td", t("overTop"));
                cell.colSpan = 3;
                cell.dataset.key = `rows.${i}.over_the_top`;
                cell.dataset.value = "true";
                tr.append(cell);
                return;
            }
            tr.append(numberCell("td", `rows.${i}.deflection_without_drag_deg`, row.deflection_without_drag_deg));
            tr.append(numberCell("td", `rows.${i}.deflection_with_drag_deg`, row.deflection_with_drag_deg));
            tr.append(numberCell("td", `rows.${i}.correction_percent`, row.correction_percent));
        });
    }
    for (const id of ["from", "to", "step"]) {
        $(id).addEventListener("input", () => {
            clearTimeout(panelsTimer);
            panelsTimer = setTimeout(computeTable, 60);
        });
    }

    // ---- pictures: a canvas at the device's pixels for its CSS size

    function sharpCanvas(canvas, cssWidth, cssHeight) {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(cssWidth * ratio));
        const height = Math.max(1, Math.round(cssHeight * ratio));
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const context = canvas.getContext("2d");
        context.setTransform(ratio, 0, 0, ratio, 0, 0);
        return context;
    }

    const ink = { axis: "#333", grid: "#ddd", left: "#007c91", right: "#b36b00", root: "#b00020", text: "#111" };
    const degreesPerRadian = 180 / Math.PI; // for placing angles on the pictures' degree scales

    // A report picture, laid out by the program at the canvas's size, drawn
    // shape by shape at the device's pixels.
    function drawScene(canvas, scene) {
        const g = sharpCanvas(canvas, scene.width, scene.height);
        g.fillStyle = "#fff";
        g.fillRect(0, 0, scene.width, scene.height);
        const family = `"${scene.font}", "DejaVu Sans", sans-serif`;
        for (const shape of scene.shapes) {
            if (shape.path) {
                const xy = shape.path;
                g.beginPath();
                for (let i = 0; i < xy.length; i += 2) {
                    if (i === 0) {
                        g.moveTo(xy[i], xy[i + 1]);
                    } else {
                        g.lineTo(xy[i], xy[i + 1]);
                    }
                }
                if (shape.closed) {
                    g.closePath();
                }
                if (shape.fill) {
                    g.globalAlpha = shape.opacity ?? 1;
                    g.fillStyle = shape.fill;
                    g.fill();
                    g.globalAlpha = 1;
                }
                if (shape.stroke) {
                    g.strokeStyle = shape.stroke;
                    g.lineWidth = shape.width;
                    g.setLineDash(shape.dashes ?? []);
                    g.lineCap = shape.round ? "round" : "butt";
                    g.lineJoin = shape.round ? "round" : "miter";
                    g.stroke();
                    g.setLineDash([]);
                }
            } else if (shape.circle) {
                const [x, y, r] = shape.circle;
                g.beginPath();
                g.arc(x, y, r, 0, 2 * Math.PI);
                if (shape.fill) {
                    g.fillStyle = shape.fill;
                    g.fill();
                }
                if (shape.stroke) {
                    g.strokeStyle = shape.stroke;
                    g.lineWidth = shape.width;
                    g.stroke();
                }
            } else if (typeof shape.text === "string") {
                g.save();
                g.translate(shape.at[0], shape.at[1]);
                if (shape.vertical) {
                    g.rotate(-Math.PI / 2);
                }
                g.font = `${shape.bold ? "bold " : ""}${shape.size}px ${family}`;
                g.fillStyle = shape.colour;
                g.textAlign = shape.anchor === "middle" ? "center" : shape.anchor === "end" ? "right" : "left";
                g.textBaseline = "alphabetic";
                g.fillText(shape.text, 0, 0);
                g.restore();
            }
        }
    }

    function clearCanvas(canvas, width, height) {
        const g = sharpCanvas(canvas, width, height);
        g.fillStyle = "#fff";
        g.fillRect(0, 0, width, height);
    }

    // The balance graph: both sides over the dialogue's 0.001 to 3 rad, the
    // root (the deflection with drag) marked with its value.
    function drawBalance() {
        if (!computing) {
            return;
        }
        const canvas = $("balance");
        const { width, height } = canvas.getBoundingClientRect();
        if (width < 100 || height < 80) {
            return;
        }
        const p = parameters();
        if (current === null || p === null) {
            clearCanvas(canvas, width, height);
            return;
        }
        try {
            drawScene(canvas, kyvadlo.lab.balanceScene(p, width, height));
        } catch (error) {
            clearCanvas(canvas, width, height);
        }
    }

    // theta(t) of both pendulums and their difference, as the swing
    // command's picture shows them.
    function drawSwingPlot() {
        if (!computing) {
            return;
        }
        const canvas = $("swing-plot");
        const width = canvas.getBoundingClientRect().width;
        const height = Math.round(width * 0.62);
        canvas.style.height = `${height}px`;
        if (width < 100) {
            return;
        }
        const p = parameters();
        if (current === null || p === null) {
            clearCanvas(canvas, width, height);
            return;
        }
        try {
            drawScene(canvas, kyvadlo.lab.swingScene(p, width, height));
        } catch (error) {
            clearCanvas(canvas, width, height);
        }
    }

    new ResizeObserver(() => drawBalance()).observe($("balance-room"));
    new ResizeObserver(() => drawSwingPlot()).observe($("swing-plot-panel"));

    // ---- the swing, by the program's integrator

    const bulletPhase = 0.3; // s of animation before the impact: the bullet flying in
    const sampleInterval = 0.005; // s between the integrator's samples
    const swingAspect = 320 / 600; // the animation's height to its width
    const swing = {
        data: null, // {without_drag, with_drag, samples, until}
        key: "",
        time: -bulletPhase, // s since the impact
        playing: true,
        speed: 1,
        lastFrame: null,
        timer: null,
    };

    function swingKey(p) {
        return p === null ? "" : names.map((n) => p[n]).join("/");
    }

    // New parameters: the swing is computed afresh a moment after the last
    // change, and starts again from the shot.
    function swingChanged(p) {
        const key = swingKey(p);
        if (key === swing.key) {
            return;
        }
        swing.key = key;
        clearTimeout(swing.timer);
        swing.timer = setTimeout(() => computeSwing(p), swing.data === null ? 0 : 120);
    }

    function computeSwing(p) {
        swing.data = null;
        if (p === null || current === null) {
            drawSwing();
            return;
        }
        try {
            const first = kyvadlo.lab.swing(p, sampleInterval, 0);
            const ends = [first.without_drag, first.with_drag].filter((s) => s !== null).map((s) => s.t);
            const until = Math.min(30, Math.max(2, 4 * Math.max(0, ...ends)));
            swing.data = { ...kyvadlo.lab.swing(p, sampleInterval, until), until };
        } catch (error) {
            swing.data = null;
        }
        swing.time = -bulletPhase;
        drawSwing();
        drawSwingPlot();
    }

    // theta of both pendulums at time s, between the samples.
    function thetaAt(time) {
        const s = swing.data.samples;
        const last = s.length / 3 - 1;
        const position = Math.max(0, Math.min(last, time / sampleInterval));
        const i = Math.min(last - 1, Math.floor(position));
        if (i < 0) {
            return [s[1], s[2]];
        }
        const w = position - i;
        return [s[i * 3 + 1] * (1 - w) + s[i * 3 + 4] * w, s[i * 3 + 2] * (1 - w) + s[i * 3 + 5] * w];
    }

    function drawSwing() {
        if (!computing) {
            return;
        }
        const canvas = $("swing");
        const cssWidth = canvas.getBoundingClientRect().width;
        const cssHeight = Math.round(cssWidth * swingAspect);
        canvas.style.height = `${cssHeight}px`;
        if (cssWidth === 0) {
            return;
        }
        const g = sharpCanvas(canvas, cssWidth, cssHeight);
        g.fillStyle = "#fff";
        g.fillRect(0, 0, cssWidth, cssHeight);
        $("swing-time").textContent = shown(Math.max(0, swing.time), 3);
        $("swing-time").dataset.value = String(swing.time);
        if (swing.data === null || current === null) {
            return;
        }
        const overlaid = $("swing-layout").value === "overlaid";
        const p = swing.data;
        const [withoutTheta, withTheta] = swing.time < 0 ? [0, 0] : thetaAt(swing.time);
        const font = Math.max(11, Math.min(14, cssWidth / 45));
        g.font = `${font}px sans-serif`;
        const pendulums = [
            { theta: withoutTheta, first: p.without_drag, colour: ink.left, label: t("withoutDrag") },
            { theta: withTheta, first: p.with_drag, colour: ink.right, label: t("withDrag") },
        ];
        const columnWidth = overlaid ? cssWidth : cssWidth / 2;
        // A swing that stays below the horizontal hangs from near the top
        // and gets the whole height; one that rises above it swings about
        // the middle.
        const reach = Math.max(...pendulums.map((q) => (q.first === null || q.first.over_the_top ? Math.PI : Math.abs(q.first.theta))));
        const low = reach <= Math.PI / 2;
        const pivotY = low ? font * 2.4 : cssHeight / 2 + font * 0.4;
        const across = (columnWidth / 2 - font * 3.5) / (low ? Math.max(Math.sin(reach), 0.35) : 1);
        const radius = Math.max(10, Math.min(low ? cssHeight - pivotY - font * 1.5 : cssHeight / 2 - font * 2, across));
        const cordLength = numberField("l") ? kyvadlo.readNumber(numberField("l").value) : 1;
        const ballRadius = Math.max(4, Math.min(radius / 3, (kyvadlo.readNumber(numberField("r").value) / cordLength) * radius));
        pendulums.forEach((pendulum, i) => {
            const cx = overlaid ? cssWidth / 2 : columnWidth * (i + 0.5);
            const cy = pivotY;
            g.fillStyle = pendulum.colour;
            g.textAlign = "center";
            g.textBaseline = "top";
            if (!overlaid || i === 0) {
                g.fillStyle = overlaid ? ink.text : pendulum.colour;
                g.fillText(overlaid ? `${t("withoutDrag")} / ${t("withDrag")}` : pendulum.label, cx, 4);
            }
            // The largest deflection of the first swing, marked.
            if (pendulum.first !== null) {
                const reach = pendulum.first.theta;
                g.strokeStyle = pendulum.colour;
                g.setLineDash([5, 4]);
                g.lineWidth = 1.5;
                g.beginPath();
                g.moveTo(cx, cy);
                g.lineTo(cx + Math.sin(reach) * radius, cy + Math.cos(reach) * radius);
                g.stroke();
                g.setLineDash([]);
                const label = pendulum.first.over_the_top ? t("overTop") : `${shown(reach * degreesPerRadian, 4)}°`;
                g.fillStyle = pendulum.colour;
                g.textAlign = "center";
                g.textBaseline = "middle";
                const lx = cx + Math.sin(reach) * (radius + ballRadius + font * 1.6);
                const ly = cy + Math.cos(reach) * (radius + ballRadius + font * 1.6) + (overlaid ? i * font * 1.2 : 0);
                g.fillText(label, Math.max(font * 2, Math.min(cssWidth - font * 2, lx)), Math.max(font, Math.min(cssHeight - font, ly)));
            }
            // The rest position, the cord and the ball.
            g.strokeStyle = ink.grid;
            g.lineWidth = 1;
            g.beginPath();
            g.moveTo(cx, cy);
            g.lineTo(cx, cy + radius);
            g.stroke();
            const bx = cx + Math.sin(pendulum.theta) * radius;
            const by = cy + Math.cos(pendulum.theta) * radius;
            g.strokeStyle = ink.axis;
            g.lineWidth = 1.5;
            g.beginPath();
            g.moveTo(cx, cy);
            g.lineTo(bx, by);
            g.stroke();
            g.fillStyle = pendulum.colour;
            g.globalAlpha = overlaid ? 0.75 : 1;
            g.beginPath();
            g.arc(bx, by, ballRadius, 0, 2 * Math.PI);
            g.fill();
            g.globalAlpha = 1;
            g.fillStyle = ink.axis;
            g.fillRect(cx - 8, cy - 3, 16, 3);
            // The bullet before the impact, flying in from the left.
            if (swing.time < 0 && (!overlaid || i === 0)) {
                const flown = 1 + swing.time / bulletPhase;
                const start = cx - columnWidth / 2 + 4;
                const x = start + (cx - ballRadius - start) * flown;
                g.fillStyle = ink.root;
                g.fillRect(x - 6, cy + radius - 1.5, 6, 3);
            }
        });
    }

    function frame(now) {
        if (swing.lastFrame !== null && swing.playing && swing.data !== null && !$("lab-view").hidden) {
            const elapsed = Math.min(0.1, (now - swing.lastFrame) / 1000);
            swing.time += elapsed * swing.speed;
            if (swing.time > swing.data.until) {
                swing.time = -bulletPhase;
            }
            drawSwing();
        }
        swing.lastFrame = now;
        requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);

    const playButton = $("swing-play");
    function showPlaying() {
        playButton.dataset.text = swing.playing ? "pause" : "play";
        playButton.textContent = t(playButton.dataset.text);
        playButton.setAttribute("aria-pressed", swing.playing ? "false" : "true");
    }
    playButton.addEventListener("click", () => {
        swing.playing = !swing.playing;
        showPlaying();
    });
    $("swing-restart").addEventListener("click", () => {
        swing.time = -bulletPhase;
        drawSwing();
        drawSwingPlot();
    });
    $("swing-speed").addEventListener("change", () => {
        swing.speed = Number($("swing-speed").value);
    });
    $("swing-layout").addEventListener("change", drawSwing);
    new ResizeObserver(() => drawSwing()).observe($("swing-panel"));

    // ---- exports

    function download(name, blob) {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    function exportNote(text) {
        $("export-note").textContent = text;
    }

    $("swing-png").addEventListener("click", () => $("swing").toBlob((blob) => download("kyvadlo-kyv.png", blob), "image/png"));
    $("balance-png").addEventListener("click", () => $("balance").toBlob((blob) => download("kyvadlo-rovnovaha.png", blob), "image/png"));
    $("swing-plot-png").addEventListener("click", () => $("swing-plot").toBlob((blob) => download("kyvadlo-kyv-graf.png", blob), "image/png"));

    // CSV as the commands write it, by the program's printer; with the
    // decimal comma as --decimal-comma writes it, for a Czech spreadsheet.
    function csvExport(name, kind, args) {
        const text = kyvadlo.lab.csv[kind](args, $("decimal-comma").checked);
        download(name, new Blob([text], { type: "text/csv" }));
    }

    $("csv-deflection").addEventListener("click", () => {
        if (current === null) {
            exportNote(t("nothingToExport"));
            return;
        }
        csvExport("kyvadlo-vychylka.csv", "deflection", { ...current.parameters, vs: current.vs });
    });

    $("csv-series").addEventListener("click", () => {
        if (series === null) {
            exportNote(t("nothingToExport"));
            return;
        }
        csvExport("kyvadlo-rada.csv", "speed", series.args);
    });

    $("csv-table").addEventListener("click", () => {
        if (table === null) {
            exportNote(t("nothingToExport"));
            return;
        }
        csvExport("kyvadlo-tabulka.csv", "table", table.args);
    });

    // The result lines, as a report would take them.
    function resultLines() {
        const lines = [];
        if (current !== null) {
            const p = current.parameters;
            lines.push(`ms = ${shown(p.ms)} kg, mk = ${shown(p.mk)} kg, r = ${shown(p.r)} m, l = ${shown(p.l)} m, vs = ${shown(current.vs)} m/s`);
            lines.push(`${t("deflection")} f (${t("withoutDrag")}) = ${shown(current.without_drag.deflection_deg)}°, x = ${shown(current.without_drag.x)} m, y = ${shown(current.without_drag.y)} m`);
            lines.push(`${t("deflection")} f (${t("withDrag")}) = ${shown(current.with_drag.deflection_deg)}°, x = ${shown(current.with_drag.x)} m, y = ${shown(current.with_drag.y)} m`);
        } else if (!$("lab-problem").hidden) {
            lines.push($("lab-problem").textContent);
        }
        if (series !== null) {
            lines.push(...seriesResultLines(series.result, series.args.k ?? 2));
        }
        if (fit !== null) {
            lines.push(`${t("fitHeading")}: ${fit.result.result.text}`);
        }
        return lines.join("\n");
    }
    kyvadlo.lab.resultLines = resultLines;

    $("copy-results").addEventListener("click", async () => {
        const done = await kyvadlo.copyText(resultLines());
        exportNote(t(done ? "copied" : "notCopied"));
    });

    // ---- the language changes the words and the decimal mark shown

    // The numbers typed so far take the language's decimal mark too.
    function markNumbers() {
        const mark = kyvadlo.language === "cs" ? "," : ".";
        for (const input of document.querySelectorAll("#lab-view input[inputmode='decimal']")) {
            if (/^\s*-?\d+([.,]\d+)?\s*$/.test(input.value)) {
                input.value = input.value.replace(/[.,]/, mark);
            }
        }
    }

    document.addEventListener("kyvadlo-language", () => {
        if (!computing) {
            return;
        }
        markNumbers();
        showPlaying();
        recompute();
        computeSeries();
        computeTable();
        computeFit();
    });

    function begin() {
        computing = true;
        markNumbers();
        recompute();
        computeSeries();
        computeTable();
        computeFit();
        kyvadlo.lab.readyAt = performance.now();
        document.dispatchEvent(new CustomEvent("kyvadlo-lab-ready"));
    }
    kyvadlo.ready.then(begin, (error) => showProblem($("lab-problem"), error));
})();
