"""hene: helium-neon laser designs, the same computation as the hene program.

    >>> import hene
    >>> d = hene.design(D=0.2, R1=2, R2=5, L=40, Lr=50, G=1)
    >>> d["verdict"], d["regime"], d["P"]
    ('accepted', 'multimode', 19.896913528442383)

Inputs are in the units of the dialogue's prompts: D, L and Lr in cm, R1 and
R2 in m, G in %. A float is taken as its repr, the shortest decimal that reads
back as that float, and read as the program reads a typed answer: that decimal
rounded once to single precision. So hene.design(D=0.2, ...) is
`hene design --D 0.2 ...`, bit for bit, and any finite float is accepted:
0.01/3 is read as its repr 0.0033333333333333335 rounds, though the command
line wants such a number in fewer digits (3.3333333333333335e-3). A value
below 1e-288 is read as 0; one beyond single precision (3.4e38) is refused as
on the command line. An int is taken as str() writes it, a text as on the
command line; bytes are no text (TypeError).

Every result is a dict: the inputs and every computed value as numbers (the
stored single-precision values, exact as Python floats; None where the
design stopped before the value), and "model", "verdict", "stoppedAt",
"reason", "regime" and "fault". `units` gives the unit of each value, `keys`
their order.

model= names the model of the output power, as --model does: "dialogue" (the
default) the dialogue's power stage; "converged" the same physics with its
numerics converged, in double precision, with the band the power drifts in
as the modes move, in place of the power stage; "both" both; "physical" the
converged model over the resonator's own eigenmodes (their diffraction
losses through the bore and their cross-section) and the discharge at the
exact maximum of its gain; "all" the three. The converged model adds its
figures (doubles; their keys are `converged_keys`, in `units` too) and
"verdictc", "regimec" and "faultc"; the physical model its own
(`physical_keys`) and "verdicth", "regimeh" and "faulth". Bad input raises ValueError with the command line's message, each
option named as its keyword (G= for --G). A text may carry its unit (D="2mm").
"""

import array
import sys

from . import _cluster, _core
from ._cluster import ClusterRun

__version__ = _core.__version__
schema_version = _core.schema_version
units = dict(_core.units)
keys = _core.keys
converged_keys = _core.converged_keys
physical_keys = _core.physical_keys

# As they are, with their docstrings.
design = _core.design
design_sheet = _core.design_sheet
optimize = _core.optimize
front = _core.front

# The texts of a result besides its numbers, and the converged model's.
_TEXT_KEYS = ("verdict", "stoppedAt", "reason", "regime")
_CONVERGED_TEXT_KEYS = ("verdictc", "regimec")
_PHYSICAL_TEXT_KEYS = ("verdicth", "regimeh")


def sweep(designs=None, *, D=None, R1=None, R2=None, L=None, Lr=None, G=None,
          jobs=None, force=False, columns=False, client=None, chunk=None, wait=True,
          model=None):
    """Many designs, like `hene sweep`: a list of dicts in the sweep's order.

    Either give every input D ... G, each a number, a text in the sweep's
    value syntax ("0.5,1,2", "20:300:5", "0,0.1:0.5:0.1") or a sequence of
    numbers and texts; every combination runs, D slowest, G fastest. Or give
    `designs`, a list of dicts with the keys D ... G, one design each.

    jobs: threads (default one per core); the results are the same whatever
    the number. force=True allows more than 10,000,000 designs. model: as for
    design(). The designs run without the GIL; Ctrl-C stops a sweep with
    KeyboardInterrupt.

    columns=True returns a dict of columns instead: with NumPy, float32 arrays
    of the single-precision values (NaN where a design stopped before them),
    float64 for Fk and the converged and physical figures, int32 arrays of faults (0 for
    none) and string arrays for the texts ("" for none); without NumPy, lists.

    client: a dask.distributed.Client. The designs run on its workers in
    chunks of `chunk` consecutive designs (by default enough chunks for 8
    per worker thread), each on one worker thread; the result is the same,
    bit for bit and in order. The workers must have this hene version.
    wait=False returns a ClusterRun at once: its `futures` for Dask's
    progress display, its result() for the result.
    """
    args = dict(designs=designs, D=D, R1=R1, R2=R2, L=L, Lr=Lr, G=G, force=force, model=model)
    if client is not None:
        return _cluster.sweep(client, _cluster_args(args, jobs), chunk, columns, wait)
    _no_cluster_options(chunk, wait)
    return _core_sweep(dict(args, jobs=jobs), columns)


def _core_sweep(args, columns, part=None):
    if not columns:
        return _core.sweep(**args, part=part)
    return _columns(_core.sweep(**args, part=part, form="columns"))


def sweep_to_csv(path, designs=None, *, D=None, R1=None, R2=None, L=None, Lr=None, G=None,
                 jobs=None, force=False, client=None, chunk=None, wait=True, model=None):
    """The sweep's table in `path`, the bytes of `hene sweep --out path`.

    The designs as for sweep(); the rows are written as they are made, to a
    temporary file beside `path` that is renamed over it once the table is
    whole (OSError with the system's reason when it cannot be written; after
    any failure or Ctrl-C an earlier file is as it was). Returns the number
    of designs. With client= the chunks run on a Dask cluster as in sweep(),
    each chunk's rows written as soon as those before them are. model: as for
    design(), the table that of `hene sweep --model`.
    """
    args = dict(designs=designs, D=D, R1=R1, R2=R2, L=L, Lr=Lr, G=G, force=force, model=model)
    if client is not None:
        return _cluster.sweep_to_csv(client, path, _cluster_args(args, jobs), chunk, wait)
    _no_cluster_options(chunk, wait)
    if designs is not None:
        args["designs"] = list(designs)
    total = _core.sweep_count(**args)
    out = _core.OutputFile(path)
    try:
        out.write(_core.csv_header(model))
        # A share at a time, so that a long table never sits in memory.
        for begin in range(0, total, _LOCAL_CSV_PART):
            end = min(begin + _LOCAL_CSV_PART, total)
            out.write(_core.sweep(**args, jobs=jobs, part=(begin, end), form="csv"))
        out.commit()
    except BaseException:
        out.discard()
        raise
    return total


def tolerance(*, client=None, chunk=None, wait=True, **options):
    """How one design fares within tolerances of its inputs, like `hene tolerance`.

    D ... G: the design, one value each. tol_D ... tol_G: an amount in the
    input's unit (0.5) or a share of it ("3%"). samples (default 1000), seed
    (default 1), jobs, min_clearance (cm), model (as for optimize());
    normal=True draws normally with the tolerance as 3 sigma.

    Returns a dict: "model", "nominal" (the design's dict), "nominalLases",
    "samples", "built", "lasing", "inNominalRegime", "lasingShare" and
    "regimeShare" (each "share" with its 95 % Wilson interval "low" to
    "high"), the power of the lasing samples in mW ("meanP", "minP", "maxP",
    "p5", "p50", "p95"; None when none lases), "sensitivity" (per input:
    "below", "above", "step", "known", "dPdx" in mW per unit, "Pbelow",
    "Pabove", and "dialogueJump" and "dialogueJumpShare" where the dialogue's
    model jumps within the step, else None), "lasingPowers" in sample order,
    "clearances" and "margins" of every sample, and with keep_samples=True
    "sampleResults", every sample's dict (the rows of --out). Runs without the GIL.

    client, chunk, wait: the samples on a Dask cluster, as for sweep(); the
    nominal design and its neighbours run here meanwhile. The result is the
    same, bit for bit.
    """
    if client is not None:
        jobs = options.pop("jobs", None)
        return _cluster.tolerance(client, _cluster_args(options, jobs), chunk, wait)
    _no_cluster_options(chunk, wait)
    return _core.tolerance(**options)


# Designs a call of the local sweep_to_csv computes before it writes them.
_LOCAL_CSV_PART = 65536


def _cluster_args(args, jobs):
    if jobs is not None:
        raise ValueError("jobs: with client= every chunk runs on one thread of a worker, and a "
                         "worker runs as many chunks at once as it has threads")
    if args.get("designs") is not None:
        args["designs"] = list(args["designs"])
    return args


def _no_cluster_options(chunk, wait):
    if chunk is not None or wait is not True:
        raise ValueError("chunk= and wait= go with client=")


def _columns(raw):
    """The columns _core.sweep(form="columns") filled, as arrays over its
    buffers (no copy), or without NumPy as lists with None where a design has
    no value."""
    try:
        import numpy
    except ImportError:
        numpy = None
    table = {}
    for key in keys + tuple(k for k in converged_keys + physical_keys if k in raw):
        kind = "d" if key == "Fk" or key in converged_keys or key in physical_keys else "f"
        if numpy is not None:
            table[key] = numpy.frombuffer(raw[key], dtype=numpy.dtype(kind))
        else:
            table[key] = [None if v != v else v for v in array.array(kind, raw[key])]
    for key in _TEXT_KEYS + tuple(k for k in _CONVERGED_TEXT_KEYS + _PHYSICAL_TEXT_KEYS
                                  if k in raw):
        cells, width = raw[key]
        if numpy is not None:
            table[key] = numpy.frombuffer(cells, dtype=numpy.dtype(("U", width)))
        else:
            text = bytes(cells).decode("utf-32-le" if sys.byteorder == "little" else "utf-32-be")
            table[key] = [text[i:i + width].rstrip("\0") or None
                          for i in range(0, len(text), width)]
    for key in ("fault",) + tuple(k for k in ("faultc", "faulth") if k in raw):
        if numpy is not None:
            table[key] = numpy.frombuffer(raw[key], dtype=numpy.int32)
        else:
            table[key] = [v or None for v in array.array("i", raw[key])]
    return table
