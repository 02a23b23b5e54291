/*
 * Holds the help texts as raw string literals, which the binding code passes to module.def beside
 * the function each one describes. The module turns off pybind11's generated signatures, so a
 * caller learns the keywords, defaults and returned keys from these words alone. Nothing checks
 * them against the code: a changed option or dict key has to be changed here by hand. The
 * constants are inline, so several sources can include the header and share one definition.
 */
#pragma once
// The docstrings of the functions the package hene hands on as they are.

namespace hene::python {

// Line breaks and the four-space indent are part of the text, since a raw literal keeps them;
// Python's help strips the common indent when it shows them.
inline constexpr const char* kDesignDoc =
    R"doc(One design: a dict of every value, the verdict and the fault.

    Like `hene design --D ... --G ... --model ...`: each input is one number
    (or its text); model "dialogue" (the default), "converged", "both",
    "physical" or "all". The computation runs without the GIL.
    )doc";

// The exceptions named here let a caller tell a bad input, a failed write and a failed drawing
// apart, so they belong to the interface as much as the returned dict does.
inline constexpr const char* kDesignSheetDoc =
    R"doc(One design drawn on one page by gnuplot, .svg or .png at `path`.

    Like `hene design ... --plot path`: the beam in the resonator, the
    stability diagram, the coupling scan and the gain line with its modes,
    the inputs and main results as a caption. path: a str or an
    os.PathLike; model: as for design(), the figures of the sheet's run.
    Returns the design's dict; raises ValueError for a bad input, OSError
    (with the errno and the path) where the sheet cannot be written, and
    RuntimeError when gnuplot cannot draw it.
    )doc";

// The keys listed under "Returns" are those set by resultFields and evaluationDict, and "trace" is
// added by optimize itself.
inline constexpr const char* kOptimizeDoc =
    R"doc(The best design within a box of inputs, like `hene optimize`.

    Each input D ... G is a value (held) or a box: a text "LO:HI" or a pair
    (lo, hi). The other options are those of the command line, by the same
    names with "_" for "-", taking the same numbers or texts: maximize ("P",
    "efficiency", "Pmin", "P05", "yield") or minimize ("L", "Lr", "Pn",
    "Utr"); regime; max_modes, max_voltage (V), max_pump (W), min_power (mW),
    min_clearance (cm), min_margin, min_yield; tol_D ... tol_G, samples,
    normal=True; max_evals (default 12000 for each free input), max_seconds
    (no limit by default; with it the result may differ from run to run),
    seed (default 1), jobs; model ("physical", the default, "converged" or
    "dialogue": the model the search ranks by; every design computes the
    models below it too). Their
    numbers are the command line's, bit for bit, for the same seed whatever
    the jobs.

    Returns a dict: "found" (a design is feasible), "evaluations", "best" (the
    design's dict with "evaluation", "feasible", "score" (the goal's value),
    "violation", "failing" (the limit broken most), "why", "clearance",
    "margin", "P05" and "yield" (None without samples)), "localSearches",
    "agreeing" (of them, within 0.1 % of the best), "stop" (what ended the
    search: "converged", "budget" or "time"), "activeBounds" (dicts of
    "input", "end" and "value") and "binding" (the limits that hold the best
    design). With trace=True, "trace" lists every evaluation so, in the order
    of --trace. Runs without the GIL.
    )doc";

// The columns named here are built by front, which takes the keys of the best designs from
// evaluationDict.
inline constexpr const char* kFrontDoc =
    R"doc(The front of the most power against Pn, Utr, efficiency or yield, like
    `hene optimize --front`: front= names the quantity, front_points= the
    points (default 12); the other options as for optimize().

    Returns the front as columns: "axis", and lists "point", "bound" (the
    quantity's bound of each search), "found", "evaluations" and every key of
    the points' best designs (as optimize() gives "best"); "duplicates" (the
    searches that ended at a design already on the front, merged) and
    "dominated" (points left out because another gives as much P for no
    more). Runs without the GIL.
    )doc";

}  // namespace hene::python
