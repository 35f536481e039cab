"""The demo's physical-unit table: the application's table (assets/data/physics_units.json)
plus the compound units that the demo's quizzes ask for."""

import json
import os

EXTRA_FAMILIES = [
    {"key": "stiffness", "base": "N/m", "name": "ثابت المرونة"},
    {"key": "specific_heat", "base": "J/(kg·K)", "name": "السعة الحرارية الكتلية"},
    {"key": "heat_capacity", "base": "J/K", "name": "السعة الحرارية"},
    {"key": "rate_constant", "base": "s⁻¹", "name": "ثابت السرعة وثابت التفكك"},
    {"key": "amount_rate", "base": "mol/s", "name": "سرعة التفاعل"},
    {"key": "volumetric_rate", "base": "mol/(L·s)", "name": "السرعة الحجمية للتفاعل"},
    {"key": "density", "base": "kg/m³", "name": "الكتلة الحجمية"},
    {"key": "momentum", "base": "kg·m/s", "name": "كمية الحركة"},
    {"key": "angular_velocity", "base": "rad/s", "name": "السرعة الزاوية والنبض"},
]

EXTRA_UNITS = [
    ("km/s", "speed", 1000, "كيلومتر في الثانية", ["km.s-1", "كم/ث", "كلم/ث"]),
    ("N/m", "stiffness", 1, "نيوتن لكل متر", ["N.m-1", "ن/م", "ن.م-1"]),
    ("J/(kg·K)", "specific_heat", 1, "جول لكل كيلوغرام وكلفن",
     ["J/(kg.K)", "J.kg-1.K-1", "J/(kg·°C)", "J/(kg.°C)", "J.kg-1.°C-1", "ج/كغ.°س"]),
    ("J/K", "heat_capacity", 1, "جول لكل كلفن", ["J.K-1", "J/°C", "J.°C-1", "ج/°س"]),
    ("s⁻¹", "rate_constant", 1, "مقلوب الثانية", ["s-1", "1/s", "s^-1", "ث-1"]),
    ("min⁻¹", "rate_constant", 1 / 60, "مقلوب الدقيقة", ["min-1", "1/min", "mn-1", "د-1"]),
    ("h⁻¹", "rate_constant", 1 / 3600, "مقلوب الساعة", ["h-1", "1/h", "سا-1"]),
    ("j⁻¹", "rate_constant", 1 / 86400, "مقلوب اليوم", ["j-1", "d-1", "1/j", "ي-1"]),
    ("an⁻¹", "rate_constant", 1 / 31557600, "مقلوب السنة", ["an-1", "1/an", "سنة-1"]),
    ("mol/s", "amount_rate", 1, "مول في الثانية", ["mol.s-1", "مول/ث"]),
    ("mol/min", "amount_rate", 1 / 60, "مول في الدقيقة", ["mol.min-1", "مول/د"]),
    ("mmol/min", "amount_rate", 0.001 / 60, "ميلي مول في الدقيقة", ["mmol.min-1", "ميلي مول/د"]),
    ("mol/(L·s)", "volumetric_rate", 1, "مول لكل لتر في الثانية",
     ["mol/(L.s)", "mol.L-1.s-1", "مول/ل.ث"]),
    ("mol/(L·min)", "volumetric_rate", 1 / 60, "مول لكل لتر في الدقيقة",
     ["mol/(L.min)", "mol.L-1.min-1", "مول/ل.د"]),
    ("kg/m³", "density", 1, "كيلوغرام لكل متر مكعب", ["kg/m3", "kg.m-3", "كغ/م³"]),
    ("g/cm³", "density", 1000, "غرام لكل سنتيمتر مكعب", ["g/cm3", "g.cm-3", "g/mL", "غ/سم³"]),
    ("kg·m/s", "momentum", 1, "كيلوغرام متر في الثانية", ["kg.m/s", "kg.m.s-1", "كغ.م/ث"]),
    ("rad/s", "angular_velocity", 1, "راديان في الثانية", ["rad.s-1", "راد/ث"]),
]


def build(root):
    with open(os.path.join(root, "assets", "data", "physics_units.json"), encoding="utf-8") as f:
        table = json.load(f)
    known = {u["symbol"] for u in table["units"]}
    families = table["families"] + [f for f in EXTRA_FAMILIES
                                    if f["key"] not in {g["key"] for g in table["families"]}]
    units = list(table["units"])
    for symbol, family, factor, name, aliases in EXTRA_UNITS:
        if symbol not in known:
            units.append({"symbol": symbol, "family": family, "factor": factor, "name": name,
                          "aliases": aliases})
    return {"families": families, "units": units}
