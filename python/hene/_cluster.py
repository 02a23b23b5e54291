"""Sweeps and tolerance studies on a Dask cluster (dask.distributed).

The designs (or samples) are cut into chunks of consecutive ones; each chunk
is one Dask task, which runs on one thread of a worker through the same
computation as without a cluster (a worker of T threads runs T chunks at
once). The client puts each chunk's results in its place as it arrives, so
the result is the same, bit for bit and in the same order, whatever the
cluster and the chunk size. A worker that dies takes its chunks with it, and
Dask runs them again elsewhere.
"""

import math
import uuid

from . import _core

# Enough chunks per worker thread that the threads finish together and a
# lost worker costs little; few enough that the tasks cost nothing beside the
# designs.
_CHUNKS_PER_THREAD = 32
_LARGEST_CHUNK = 65536


def _worker_version():
    try:
        import hene
    except ImportError:
        return None
    return hene.__version__


# Sent by value, so that it answers on a worker without hene too.
_worker_version.__module__ = "__main__"


def _version_mismatch(worker, theirs):
    found = "no hene" if theirs is None else f"hene {theirs}"
    return RuntimeError(
        f"{found} on the worker {worker}, hene {_core.__version__} here: every worker needs "
        f"the same hene version (install it there and restart the worker)")


def _check_versions(client):
    for worker, theirs in sorted(client.run(_worker_version).items()):
        if theirs != _core.__version__:
            raise _version_mismatch(worker, theirs)


def _same_version(version):
    """On the worker: a worker that joined after the check is checked here."""
    if version != _core.__version__:
        raise RuntimeError(
            f"hene {_core.__version__} on this worker, hene {version} on the client: every "
            f"worker needs the same hene version (install it there and restart the worker)")


def _sweep_chunk(version, args, begin, end, form):
    _same_version(version)
    if form == "csv":
        return _core.sweep(**args, jobs=1, part=(begin, end), form="csv")
    if form == "columns":
        from . import _core_sweep
        return _core_sweep(dict(args, jobs=1), True, part=(begin, end))
    # The results as they are, a tenth of the bytes of their dicts, which the
    # client makes as sweep() does.
    return _core.sweep(**args, jobs=1, part=(begin, end), form="results")


def _tolerance_chunk(version, args, begin, end, keep):
    _same_version(version)
    return _core.tolerance_samples(begin, end, **dict(args, jobs=1, keep_samples=keep))


def _chunk_size(client, total, chunk):
    if chunk is not None:
        if isinstance(chunk, bool) or not isinstance(chunk, int) or chunk < 1:
            raise ValueError(f"chunk: '{chunk}' is no number of designs (1 or more)")
        return chunk
    threads = sum(client.nthreads().values()) or 1
    return max(1, min(_LARGEST_CHUNK, math.ceil(total / (threads * _CHUNKS_PER_THREAD))))


class ClusterRun:
    """A sweep or a tolerance study running on a Dask cluster.

    `futures` are its chunks' Dask futures in the order of the designs (for
    dask.distributed.progress, or wait); result() gathers them, placing each
    chunk's results as it arrives, and returns what the call without
    wait=False returns. Ctrl-C (KeyboardInterrupt) or a failing chunk in
    result() cancels the chunks still queued; cancel() does so at any time.
    """

    def __init__(self, client, futures, bounds, place, finish):
        self.client = client
        self.futures = futures
        self._bounds = bounds
        self._place = place
        self._finish = finish
        self._result = None
        self._done = False

    def cancel(self):
        self.client.cancel([f for f in self.futures if not f.done()])

    def result(self):
        if self._done:
            return self._result
        from dask.distributed import as_completed
        where = {future.key: number for number, future in enumerate(self.futures)}
        try:
            for future in as_completed(self.futures):
                number = where[future.key]
                begin, end = self._bounds[number]
                self._place(number, begin, end, future.result())
                future.release()
            self._result = self._finish()
        except BaseException:
            self.cancel()
            raise
        self._done = True
        return self._result


def _submit_chunks(client, function, args, total, chunk, name, extra):
    size = _chunk_size(client, total, chunk)
    _check_versions(client)
    bounds = [(begin, min(begin + size, total)) for begin in range(0, total, size)]
    tag = uuid.uuid4().hex[:8]
    parts = [(args, begin, end) for begin, end in bounds]
    if args.get("designs") is not None:
        # A chunk of a list takes its own designs only.
        parts = [(dict(args, designs=args["designs"][begin:end]), 0, end - begin)
                 for begin, end in bounds]
    # One submission for all: Dask's cost of a call is then paid once.
    futures = client.map(function, [_core.__version__] * len(parts), *zip(*parts),
                         [extra] * len(parts),
                         key=[f"{name}-{tag}-{number}" for number in range(len(parts))],
                         pure=False)
    return bounds, futures


def sweep(client, args, chunk, columns, wait):
    total = _core.sweep_count(**args)
    form = "columns" if columns else "rows"
    bounds, futures = _submit_chunks(client, _sweep_chunk, args, total, chunk, "hene-sweep", form)
    if columns:
        table = _ColumnTable(total)
        place, finish = table.place, table.finish
    else:
        rows = [None] * total

        def place(number, begin, end, results):
            rows[begin:end] = _core.records(results)

        def finish():
            return rows
    run = ClusterRun(client, futures, bounds, place, finish)
    return run.result() if wait else run


class _ColumnTable:
    """The columns of the whole sweep, filled as chunks arrive: each array
    made once at its full length, from the first chunk's kind."""

    def __init__(self, total):
        self.total = total
        self.table = None

    def place(self, number, begin, end, chunk):
        if self.table is None:
            self.table = {key: self._empty(column) for key, column in chunk.items()}
        for key, column in chunk.items():
            whole = self.table[key]
            if isinstance(whole, list):
                whole[begin:end] = column
                continue
            # Texts: the whole column as wide as its widest chunk, as one array would be.
            if column.dtype.kind == "U" and column.dtype.itemsize > whole.dtype.itemsize:
                whole = self.table[key] = whole.astype(column.dtype)
            whole[begin:end] = column

    def _empty(self, column):
        if isinstance(column, list):
            return [None] * self.total
        import numpy
        return numpy.empty(self.total, dtype=column.dtype)

    def finish(self):
        return self.table


def sweep_to_csv(client, path, args, chunk, wait):
    total = _core.sweep_count(**args)
    out = _core.OutputFile(path)
    try:
        out.write(_core.csv_header(args.get("model")))
        bounds, futures = _submit_chunks(client, _sweep_chunk, args, total, chunk,
                                         "hene-sweep-csv", "csv")
    except BaseException:
        out.discard()
        raise
    # The rows go out in order: a chunk that comes early waits for those before it.
    waiting = {}
    written = [0]

    def place(number, begin, end, rows):
        waiting[number] = rows
        while written[0] in waiting:
            out.write(waiting.pop(written[0]))
            written[0] += 1

    def finish():
        out.commit()
        return total

    run = ClusterRun(client, futures, bounds, place, finish)
    original = run.result

    def result():
        try:
            return original()
        except BaseException:
            out.discard()
            raise
    run.result = result
    return run.result() if wait else run


def tolerance(client, args, chunk, wait):
    study = _core.ToleranceStudy(**args)
    keep = bool(args.get("keep_samples"))
    sample_args = {key: value for key, value in args.items() if key != "keep_samples"}
    bounds, futures = _submit_chunks(client, _tolerance_chunk, sample_args, study.samples, chunk,
                                     "hene-tolerance", keep)
    try:
        study.run_around()  # here, while the workers run the samples
    except BaseException:
        client.cancel(futures)
        raise
    # The tally takes the samples in order; the kept dicts go in their places.
    waiting = {}
    added = [0]
    kept = [None] * study.samples if keep else None

    def place(number, begin, end, chunk_result):
        outcomes, results = chunk_result
        if keep:
            kept[begin:end] = results
        waiting[number] = outcomes
        while added[0] in waiting:
            study.add(waiting.pop(added[0]))
            added[0] += 1

    def finish():
        result = study.result()
        if keep:
            result["sampleResults"] = kept
        return result

    run = ClusterRun(client, futures, bounds, place, finish)
    return run.result() if wait else run
