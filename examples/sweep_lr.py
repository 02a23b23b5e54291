#!/usr/bin/python3
"""Sweeps the resonator length Lr of one tube and plots the output power P and
the number of longitudinal modes N against it.

    python3 examples/sweep_lr.py [picture.png]

The picture goes to sweep_lr.png unless named. Lengths where the design stops
(an unstable resonator, a beam wider than the bore, no generation) leave gaps.
"""

import sys

import matplotlib

matplotlib.use("Agg")  # a file, no window: runs without a display too
import matplotlib.pyplot as plt

import hene


def main(picture):
    table = hene.sweep(D=0.2, R1=2, R2=5, L=100, Lr="20:300:5", G=1, columns=True)
    Lr, P, N = table["Lr"], table["P"], table["N"]
    multimode = table["regime"] == "multimode"

    figure, (power, modes) = plt.subplots(2, 1, sharex=True, figsize=(7, 6))
    power.plot(Lr, P, color="tab:red")
    power.plot(Lr[multimode], P[multimode], "o", color="tab:red", markersize=3,
               label="multimode")
    power.set_ylabel(f"P, {hene.units['P']}")
    power.set_title("D = 0.2 cm, R1 = 2 m, R2 = 5 m, L = 100 cm, G = 1 %")
    power.legend()
    power.grid(True, alpha=0.3)
    modes.step(Lr, N, where="mid", color="tab:blue")
    modes.set_ylabel("N, longitudinal modes")
    modes.set_xlabel(f"Lr, {hene.units['Lr']}")
    modes.grid(True, alpha=0.3)
    figure.tight_layout()
    figure.savefig(picture, dpi=100)
    stopped = sorted(set(table["verdict"]) - {"accepted"})
    print(f"{picture}: {len(Lr)} lengths, best P = {max(P[P == P]):.4g} mW"
          + (f"; stopped: {', '.join(stopped)}" if stopped else ""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sweep_lr.png")
