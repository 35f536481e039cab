"""Aqueous acid-base chemistry at 25 °C from the exact charge balance, as the virtual lab
computes it, so that the lessons' curves and the lab agree."""

import math

KW = 1e-14
KA_ACETIC = 10 ** -4.76
KA_AMMONIUM = 10 ** -9.25


def _solve(f):
    """The h (mol/L) in [1e-15, 10] where the increasing function f changes sign, by bisection
    on log10 h."""
    lo, hi = -15.0, 1.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(10 ** mid) > 0:
            hi = mid
        else:
            lo = mid
    return 10 ** ((lo + hi) / 2)


def ph_titration(strong_acid, ca, cb, va, vb, ka=KA_ACETIC):
    """pH after adding vb mL of NaOH (cb) to va mL of acid (ca)."""
    total = va + vb
    c_a = ca * va / total
    c_b = cb * vb / total

    def f(h):
        alpha = 1.0 if strong_acid else ka / (ka + h)
        return c_b + h - KW / h - c_a * alpha

    return -math.log10(_solve(f))


def ph_solution(kind, c):
    """pH of a solution of one solute: hcl, ch3cooh, nh3, naoh or nacl."""
    def f(h):
        if kind == "hcl":
            return h - KW / h - c
        if kind == "ch3cooh":
            return h - KW / h - c * KA_ACETIC / (KA_ACETIC + h)
        if kind == "nh3":
            return h - KW / h + c * h / (KA_AMMONIUM + h)
        if kind == "naoh":
            return h - KW / h + c
        return h - KW / h

    return -math.log10(_solve(f))


def tau_final(kind, c):
    """Final advancement ratio of the reaction with water."""
    h = 10 ** -ph_solution(kind, c)
    if kind in ("hcl", "naoh"):
        return 1.0
    if kind == "ch3cooh":
        return KA_ACETIC / (KA_ACETIC + h)
    if kind == "nh3":
        return h / (KA_AMMONIUM + h)
    return None
