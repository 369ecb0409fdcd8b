#pragma once
// Units of measure: the labels derived from the chosen force, length and
// time units, the eye distance that follows the length unit, and the register
// entries of the general units of displacement-method exercises. Numbers are
// never converted when the units change; the units only label them.

#include <QString>

#include "core/model_records.h"

namespace kelta {

class ModelStore;

// The derived labels of the units window. Some combinations (force "qL",
// length "L") leave labels as they were, so the labels carry their history.
struct DerivedUnitLabels {
    QString Modulus = QStringLiteral("kPa");
    QString Stress = QStringLiteral("kPa");
    QString Area = QStringLiteral("m2");
    QString Inertia = QStringLiteral("m4");
    QString Pressure = QStringLiteral("kN/m2");
    QString Velocity = QStringLiteral("m/s");
    QString Acceleration = QStringLiteral("m/s2");
    QString Mass = QStringLiteral("t");
    QString Density = QStringLiteral("t/m3");
    QString Temperature = QStringLiteral("°C");
};

// The unit of mass that the force, length and time units make consistent
// (F = m a): the unit in which the computation module takes a mass and, per
// length cubed, a mass density. "t" with N and mm or kN and m, "kt" with kN
// and mm, "100 kg" with N and cm, "g" with N, mm and ms. Empty for the
// general units.
QString ConsistentMassUnit(int force, int length, int time);

// Sets the labels from the committed force, length and time indexes.
void UpdateDerivedLabels(DerivedUnitLabels& labels, int force, int length, int time);

// The z of the view's eye offset for a length index: the eye stays about the
// same real distance away whatever unit the model is drawn in.
float EyeOffsetZ(int length);

// The caption of the resolution edit: "[" + length text + "]        Rozdzielczość".
QString ResolutionCaption(int length, int language);

// What the units mean for the rest of the model after they were chosen or
// read from a file: the eye offset follows the length unit.
void UnitsChanged(ModelStore& store);

// The four register entries of the general units: materials "1EJ", "2EJ",
// "3EJ" ("EA" forms while the line window builds trusses) and the section
// "A1". Added once: nothing is added when an entry "A1" exists, and none
// when the register has fewer than four free records.
enum class GeneralEntries { Added, AlreadyThere, RegisterFull };
GeneralEntries AddGeneralUnitEntries(ModelStore& store, bool trussNames);

} // namespace kelta
