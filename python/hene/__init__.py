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
import inspect
import numbers
import operator
import os
import sys

from . import _cluster, _core
from ._cluster import ClusterRun

__version__ = _core.__version__
schema_version = _core.schema_version
units = dict(_core.units)
keys = _core.keys
converged_keys = _core.converged_keys
physical_keys = _core.physical_keys

_INPUTS = keys[:6]  # D ... G, the inputs first


def _type_error(keyword, wanted, value):
    return TypeError(f"{keyword}=: {wanted}, not {type(value).__name__}")


def _threads(jobs):
    """jobs=: None or an integer of any kind (NumPy's too), as an int."""
    if jobs is None:
        return None
    if isinstance(jobs, bool):
        raise _type_error("jobs", "an int (a number of threads)", jobs)
    try:
        return operator.index(jobs)
    except TypeError:
        raise _type_error("jobs", "an int (a number of threads)", jobs) from None


def _count(value, keyword):
    if value is None:
        return None
    if isinstance(value, bool):
        raise _type_error(keyword, "an int", value)
    try:
        return operator.index(value)
    except TypeError:
        raise _type_error(keyword, "an int", value) from None


def _path(path, keyword="path"):
    """A file's name: a str or an os.PathLike giving one."""
    try:
        name = os.fspath(path)
    except TypeError:
        raise _type_error(keyword, "a str or an os.PathLike path", path) from None
    if not isinstance(name, str):
        raise _type_error(keyword, "a str or an os.PathLike path", name)
    return name


def _model(model):
    if model is not None and not isinstance(model, str):
        raise _type_error("model", 'a str ("dialogue", "converged", "both", "physical" or "all")',
                          model)
    return model


def _client(client):
    """client=: a dask.distributed.Client that is running."""
    if client is None:
        return None
    if not all(hasattr(client, name) for name in ("map", "run", "nthreads", "status")):
        raise _type_error("client", "a dask.distributed.Client", client)
    if client.status != "running":
        raise ValueError(f"client=: the Client is {client.status}, not running: "
                         "start one, or give none to run here")
    return client


def _flag(value, keyword):
    if not isinstance(value, (bool, numbers.Integral)):
        raise _type_error(keyword, "True or False", value)
    return bool(value)


def _pandas(keyword):
    try:
        import pandas
    except ImportError:
        raise ImportError(f"{keyword}=True needs pandas (Debian's python3-pandas)") from None
    return pandas


def _designs(designs):
    """The designs of sweep(designs): a list of dicts D ... G, the rows of an
    earlier result (its other keys read past, as a designs file's columns), a
    mapping of columns or a pandas.DataFrame."""
    if designs is None:
        return None
    if isinstance(designs, (str, bytes)) or not hasattr(designs, "__iter__"):
        raise _type_error("designs", "dicts of D ... G, a mapping of columns or a DataFrame",
                          designs)
    if hasattr(designs, "keys") and hasattr(designs, "__getitem__"):  # a DataFrame too
        return _designs_of_columns(designs)
    rows = []
    for number, row in enumerate(designs, 1):
        if not isinstance(row, dict) or all(k in _INPUTS for k in row):
            rows.append(row)  # as it is: the module tells what is wrong, with its number
            continue
        given = {k: v for k, v in row.items() if k in _INPUTS and v is not None}
        if len(given) < len(_INPUTS):
            unknown = [k for k in row if k not in _INPUTS]
            if unknown:
                raise ValueError(f"design {number}: unknown input '{unknown[0]}'")
        rows.append(given)
    return rows


def _designs_of_columns(table):
    names = [str(k) for k in table.keys()]
    missing = [name for name in _INPUTS if name not in names]
    if missing:
        unknown = [name for name in names if name not in _INPUTS]
        if unknown:
            raise ValueError(f"designs: unknown column '{unknown[0]}' (the columns are "
                             "D, R1, R2, L, Lr, G)")
        raise ValueError(f"designs: no column {missing[0]}")
    columns = [table[name] for name in _INPUTS]
    lengths = {len(column) for column in columns}
    if len(lengths) > 1:
        raise ValueError("designs: the columns D ... G are not all as long")
    return [dict(zip(_INPUTS, values)) for values in zip(*columns)]


def design(D=None, R1=None, R2=None, L=None, Lr=None, G=None, model=None):
    return _core.design(D, R1, R2, L, Lr, G, _model(model))


design.__doc__ = _core.design.__doc__


def design_sheet(D=None, R1=None, R2=None, L=None, Lr=None, G=None, path=None, model=None):
    path = None if path is None else _path(path)
    return _core.design_sheet(D, R1, R2, L, Lr, G, path, _model(model))


design_sheet.__doc__ = _core.design_sheet.__doc__


def sweep(designs=None, *, D=None, R1=None, R2=None, L=None, Lr=None, G=None,
          jobs=None, force=False, columns=False, frame=False, client=None, chunk=None,
          wait=True, model=None):
    """Many designs, like `hene sweep`: a list of dicts in the sweep's order.

    Either give every input D ... G, each a number, a text in the sweep's
    value syntax ("0.5,1,2", "20:300:5", "0,0.1:0.5:0.1") or a sequence of
    numbers and texts; every combination runs, D slowest, G fastest. Or give
    `designs`: a list of dicts with the keys D ... G, one design each (the
    rows of an earlier result do: their other keys are read past), a mapping
    of columns D ... G (the columns of an earlier result) or a
    pandas.DataFrame with those columns.

    jobs: threads (an int; default one per core); the results are the same
    whatever the number. force=True allows more than 10,000,000 designs.
    model: as for design(). The designs run without the GIL; Ctrl-C stops a
    sweep with KeyboardInterrupt.

    A row's inputs are the decimal values the record shows (0.2, as the CSV
    and the JSON write them); the stored single-precision values are those of
    columns=True's float32 arrays.

    columns=True returns a dict of columns instead: with NumPy, float32 arrays
    of the single-precision values (NaN where a design stopped before them),
    float64 for Fk, the beam's w0, zR, wRear, wOut and the converged and physical figures,
    int32 arrays of faults (0 for none), a bool array of buildable and string
    arrays for the texts ("" for none); without NumPy, lists. More designs
    than memory holds so raise MemoryError before any work.

    frame=True returns a pandas.DataFrame, a row a design, with the rows'
    numbers (NaN where a design stopped before a value) and texts (None), and
    the unit of each column in df.attrs["units"].

    client: a dask.distributed.Client. The designs run on its workers in
    chunks of `chunk` consecutive designs (by default enough chunks for 8
    per worker thread), each on one worker thread; the result is the same,
    bit for bit and in order. The workers must have this hene version.
    wait=False returns a ClusterRun at once: its `futures` for Dask's
    progress display, its result() for the result.
    """
    jobs, chunk = _threads(jobs), _count(chunk, "chunk")
    columns, frame = _flag(columns, "columns"), _flag(frame, "frame")
    if columns and frame:
        raise ValueError("columns=True and frame=True: one form at a time")
    args = dict(designs=_designs(designs), D=D, R1=R1, R2=R2, L=L, Lr=Lr, G=G,
                force=_flag(force, "force"), model=_model(model))
    pandas = _pandas("frame") if frame else None
    if _client(client) is not None:
        if frame and not _flag(wait, "wait"):
            raise ValueError("frame=True goes with wait=True")
        table = _cluster.sweep(client, _cluster_args(args, jobs), chunk, columns or frame, wait)
    else:
        _no_cluster_options(chunk, wait)
        table = _core_sweep(dict(args, jobs=jobs), columns or frame)
    return _frame_of_columns(pandas, table) if frame else table


def _core_sweep(args, columns, part=None):
    if not columns:
        return _core.sweep(**args, part=part)
    return _columns(_core.sweep(**args, part=part, form="columns"))


def sweep_to_csv(path, designs=None, *, D=None, R1=None, R2=None, L=None, Lr=None, G=None,
                 jobs=None, force=False, client=None, chunk=None, wait=True, model=None):
    """The sweep's table in `path`, the bytes of `hene sweep --out path`.

    path: a str or an os.PathLike. The designs as for sweep(); the rows are
    written as they are made, to a temporary file beside `path` that is
    renamed over it once the table is whole (OSError with the system's errno,
    reason and the path when it cannot be written; after any failure or
    Ctrl-C an earlier file is as it was). Returns the number of designs.
    With client= the chunks run on a Dask cluster as in sweep(), each chunk's
    rows written as soon as those before them are. model: as for design(),
    the table that of `hene sweep --model`.
    """
    path, jobs, chunk = _path(path), _threads(jobs), _count(chunk, "chunk")
    args = dict(designs=_designs(designs), D=D, R1=R1, R2=R2, L=L, Lr=Lr, G=G,
                force=_flag(force, "force"), model=_model(model))
    if _client(client) is not None:
        return _cluster.sweep_to_csv(client, path, _cluster_args(args, jobs), chunk, wait)
    _no_cluster_options(chunk, wait)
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


def _study_signature(table, own, left_out=()):
    """The keywords of a study: D ... G, its table's (a flag False, another
    None) and the package's own, each as given in `own`."""
    parameter = inspect.Parameter
    names = [(name, None) for name in _INPUTS]
    names += [(name, False if kind == "flag" else None) for name, kind in table
              if name not in left_out]
    return inspect.Signature([parameter(name, parameter.KEYWORD_ONLY, default=default)
                              for name, default in names + list(own)])


def _study_options(function, given, table):
    """The keywords given, as the module takes them: checked against the
    signature (TypeError as for any function), None left out, flags True or
    False and jobs an int."""
    try:
        options = dict(function.__signature__.bind(**given).arguments)
    except TypeError as error:
        raise TypeError(f"{function.__name__}() {error}") from None
    flags = {name for name, kind in table if kind == "flag"}
    for name in list(options):
        if options[name] is None:
            del options[name]
        elif name in flags:
            options[name] = _flag(options[name], name)
    if "jobs" in options:
        options["jobs"] = _threads(options["jobs"])
    if "model" in options:
        _model(options["model"])
    return options


def optimize(**options):
    options = _study_options(optimize, options, _core.optimize_keywords)
    trace = _flag(options.pop("trace", False), "trace")
    frame = _flag(options.pop("frame", False), "frame")
    if frame and not trace:
        raise ValueError("frame=True makes a DataFrame of the trace: give trace=True with it")
    pandas = _pandas("frame") if frame else None
    result = _core.optimize(**options, trace=trace)
    if frame:
        result["trace"] = _frame_of_rows(pandas, result["trace"])
    return result


optimize.__signature__ = _study_signature(_core.optimize_keywords,
                                          (("trace", False), ("frame", False)),
                                          left_out=("front", "front_points"))
optimize.__doc__ = (_core.optimize.__doc__ or "") + """
    frame=True (with trace=True): the trace as a pandas.DataFrame, a row an
    evaluation, the units in df.attrs["units"].
    """


def front(**options):
    return _core.front(**_study_options(front, options, _core.optimize_keywords))


front.__signature__ = _study_signature(_core.optimize_keywords, ())
front.__doc__ = _core.front.__doc__


def tolerance(**options):
    """How one design fares within tolerances of its inputs, like `hene tolerance`.

    D ... G: the design, one value each. tol_D ... tol_G: an amount in the
    input's unit (0.5) or a share of it ("3%"). samples (default 1000), seed
    (default 1), jobs (an int), min_clearance (cm), model (as for optimize());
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
    "sampleResults", every sample's dict (the rows of --out); with frame=True
    too, those as a pandas.DataFrame with the units in df.attrs["units"].
    Runs without the GIL.

    client, chunk, wait: the samples on a Dask cluster, as for sweep(); the
    nominal design and its neighbours run here meanwhile. The result is the
    same, bit for bit.
    """
    options = _study_options(tolerance, options, _core.tolerance_keywords)
    keep = options["keep_samples"] = _flag(options.pop("keep_samples", False), "keep_samples")
    frame = _flag(options.pop("frame", False), "frame")
    client, chunk = options.pop("client", None), _count(options.pop("chunk", None), "chunk")
    wait = options.pop("wait", True)
    if frame and not keep:
        raise ValueError("frame=True makes a DataFrame of the samples: give keep_samples=True "
                         "with it")
    pandas = _pandas("frame") if frame else None
    if _client(client) is not None:
        if frame and not _flag(wait, "wait"):
            raise ValueError("frame=True goes with wait=True")
        jobs = options.pop("jobs", None)
        result = _cluster.tolerance(client, _cluster_args(options, jobs), chunk, wait)
    else:
        _no_cluster_options(chunk, wait)
        result = _core.tolerance(**options)
    if frame:
        result["sampleResults"] = _frame_of_rows(pandas, result["sampleResults"])
    return result


tolerance.__signature__ = _study_signature(
    _core.tolerance_keywords, (("keep_samples", False), ("frame", False), ("client", None),
                               ("chunk", None), ("wait", True)))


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


def _units_of(columns):
    return {key: units[key] for key in columns if key in units}


def _frame_of_rows(pandas, rows):
    frame = pandas.DataFrame.from_records(rows)
    frame.attrs["units"] = _units_of(frame.columns)
    return frame


def _frame_of_columns(pandas, table):
    """The columns as the rows' DataFrame would hold them: the numbers as
    doubles (the inputs as the rows' decimal values), None for a text not
    there and for no fault."""
    import numpy
    data = {}
    for key, column in table.items():
        if key in _INPUTS:
            # The few values an input takes, each as the rows give it.
            values, where = numpy.unique(column, return_inverse=True)
            column = numpy.array([float(str(v)) for v in values], dtype=float)[where]
        elif column.dtype.kind == "f":
            column = column.astype(float)
        elif column.dtype.kind == "U":
            column = numpy.where(column == "", None, column.astype(object))
        elif column.dtype.kind == "i":  # a fault's number, 0 for none
            column = pandas.array(numpy.where(column == 0, None, column.astype(object)),
                                  dtype="Int64")
        data[key] = column
    frame = pandas.DataFrame(data)
    frame.attrs["units"] = _units_of(frame.columns)
    return frame


def _columns(raw):
    """The columns _core.sweep(form="columns") filled, as arrays over its
    buffers (no copy), or without NumPy as lists with None where a design has
    no value."""
    try:
        import numpy
    except ImportError:
        numpy = None
    table = {}
    for key, (cells, kind) in raw.items():
        if isinstance(kind, int):  # a text, `kind` characters wide
            if numpy is not None:
                table[key] = numpy.frombuffer(cells, dtype=numpy.dtype(("U", kind)))
                continue
            text = bytes(cells).decode("utf-32-le" if sys.byteorder == "little" else "utf-32-be")
            table[key] = [text[i:i + kind].rstrip("\0") or None
                          for i in range(0, len(text), kind)]
        elif numpy is not None:
            table[key] = numpy.frombuffer(cells, dtype=numpy.dtype(kind))
        elif kind == "?":
            table[key] = [bool(v) for v in cells]
        elif kind == "i":
            table[key] = [v or None for v in array.array(kind, cells)]
        else:
            table[key] = [None if v != v else v for v in array.array(kind, cells)]
    return table
