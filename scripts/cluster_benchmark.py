"""How much a Dask cluster costs beyond its machines: a sweep of 200,000
designs of the converged model on a LocalCluster of 4 worker processes of 2
threads, against hene.sweep(..., jobs=8) on the same machine, one run each,
printed as the cluster's speed over the local one (the goal: at least 0.85).

    PYTHONPATH=build/python /usr/bin/python3 scripts/cluster_benchmark.py [MODEL]

Not a test: it keeps eight cores busy for some seconds. Both sides first run
a few designs, so that starting the workers is not timed. MODEL (default
converged) may be dialogue or both.
"""

import sys
import time

from dask.distributed import Client, LocalCluster

import hene

# 20 x 10 x 5 x 10 x 5 x 4 = 200,000 ordinary designs, single- and multimode.
GRID = dict(D="0.1:0.29:0.01", R1="1:10:1", R2="2,3,5,10,1000", L="30:75:5", Lr="80:120:10",
            G="0.5,1,1.5,2")
WARM_UP = dict(D=0.2, R1=2, R2=5, L=40, Lr=50, G="1:2:0.5")


def main():
    model = dict(model=sys.argv[1] if len(sys.argv) > 1 else "converged")
    print(f"hene {hene.__version__}, model={model['model']}")
    cluster = LocalCluster(n_workers=4, threads_per_worker=2, processes=True,
                           dashboard_address=None)
    client = Client(cluster)
    try:
        hene.sweep(**WARM_UP, **model, jobs=8)
        hene.sweep(**WARM_UP, **model, client=client, chunk=1)

        start = time.perf_counter()
        local = hene.sweep(**GRID, **model, jobs=8)
        local_seconds = time.perf_counter() - start

        start = time.perf_counter()
        distributed = hene.sweep(**GRID, **model, client=client)
        cluster_seconds = time.perf_counter() - start
    finally:
        client.close()
        cluster.close()
    if distributed != local:
        sys.exit("the cluster's results differ from the local ones")
    print(f"{len(local)} designs: jobs=8 {local_seconds:.2f} s, LocalCluster 4 x 2 threads "
          f"{cluster_seconds:.2f} s")
    print(f"ratio (local time / cluster time): {local_seconds / cluster_seconds:.3f}")


if __name__ == "__main__":
    main()
