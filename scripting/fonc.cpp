// The script-facing channel type Fonc and the math functions, registered on every slot's engine.
// A Fonc is a reference to one channel of the row in TableauTravail: reading it gives the
// channel's physical value on that row, assigning it writes the function channel's code.
// Runs on whichever thread runs the scripts (fast thread or main thread), under verrou.
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/echelle_voie.h"
#include "scripting/services.h"
#include "scripting/moteur.h"

namespace {

constexpr double cDivParZero = DBL_MAX;   // 1.7976931348623157e308, whatever the dividend's sign

// Holds a channel number and no value, so each operator reads TableauTravail again: a script line
// sees the codes that earlier lines wrote on the same row, and two objects with the same number
// act on the same channel.
class Fonc {
public:
    explicit Fonc(int voie) : NumeroVoie(voie) {}

    // The count is a plain int, not an atomic: it relies on verrou being held while scripts run.
    void AddRef() { ++refCount; }
    void Release() {
        // The object frees itself here, so it must come from new, as in Ref_Factory, and must not
        // be touched once the last reference is released.
        if (--refCount == 0) delete this;
    }

    // Script numbers are offset by 71 from the row's index: 1 gives index 72, and 0 or a negative
    // number reaches the channels below it, which can be read but not written.
    int Voie() const { return NumeroVoie + 71; }

    // Physical value on the current row; NaN without a row or for a number outside 0..95.
    double Valeur() const {
        const int c = Voie();
        if (TableauTravail == nullptr || c < 0 || c >= NB_VOIE) return NAN;
        const long double r = TableauTravail[c];
        // The last factor is 1/65536, so a code is a fraction of the span: on a span of 0 to 100,
        // code 32768 gives 50 and the top code 65535 gives about 99.998, never quite 100.
        return static_cast<double>(static_cast<long double>(MinVoie[c]) +
                                   r * (static_cast<long double>(MaxVoie[c]) - MinVoie[c]) * 1.52587890625e-05L);
    }

    // Code q of value y on the channel's span, clamped to 0..65535; false when nothing may be
    // written (no row, an input channel, a non-finite value, an empty span).
    bool Code(double y, double* q) const {
        const int c = Voie();
        if (TableauTravail == nullptr || NumeroVoie < 1 || c >= NB_VOIE) return false;
        const double etendue = static_cast<double>(MaxVoie[c]) - MinVoie[c];
        // The empty span is refused before the division below. Only zero is excluded: a reversed
        // span, with its maximum below its minimum, has a negative etendue and still converts
        // properly.
        if (!std::isfinite(y) || etendue == 0) return false;
        // Inverse of Valeur(): on a span of 0 to 100, 25 gives 16384. A value equal to the maximum
        // gives 65536, one more than a uint16_t holds, hence the clamp below.
        double v = (y - MinVoie[c]) * 65536.0 / etendue;
        // A huge y or a tiny span can overflow even when y is finite. The test must come before
        // the clamps, which would turn an infinity into an end code and let a NaN through to the
        // integer cast.
        if (!std::isfinite(v)) return false;
        if (v > 65535) v = 65535;
        if (v < 0) v = 0;
        *q = v;
        return true;
    }

    // Const although it writes: the change goes to the shared row, not to this object. When Code()
    // refuses the value, the row keeps its former code and the script gets NaN.
    double opAssign(double y) const {
        double q;
        if (!Code(y, &q)) return NAN;
        // The cast drops the fraction, so the stored code is rounded down: 5 on a span of 0 to 100
        // gives 3276.8 and is stored as 3276.
        TableauTravail[Voie()] = static_cast<uint16_t>(q);
        return y;
    }
    double opAssignF(const Fonc& w) const {
        double q;
        // Goes through the physical value and not the raw code, because the two channels may have
        // different spans: 50 read from a 0 to 100 channel becomes code 16384 on a 0 to 200 one.
        if (!Code(w.Valeur(), &q)) return NAN;
        TableauTravail[Voie()] = static_cast<uint16_t>(q);
        return q;
    }

    // Addition and multiplication do not depend on operand order, so these methods are also
    // registered under the reversed names opAdd_r and opMul_r. Subtraction and division need the
    // separate functions after the class.
    double opAddI(int n) const { return Valeur() + n; }
    double opAddD(double x) const { return Valeur() + x; }
    double opAddF(const Fonc& w) const { return Valeur() + w.Valeur(); }
    double opMulI(int n) const { return Valeur() * n; }
    double opMulD(double x) const { return Valeur() * x; }
    double opMulF(const Fonc& w) const { return Valeur() * w.Valeur(); }
    double opSubI(int n) const { return Valeur() - n; }
    double opSubD(double x) const { return Valeur() - x; }
    double opSubF(const Fonc& w) const { return Valeur() - w.Valeur(); }
    double opNeg() const { return -Valeur(); }
    double opDivI(int n) const { return n == 0 ? cDivParZero : Valeur() / n; }
    double opDivD(double x) const { return x == 0 ? cDivParZero : Valeur() / x; }
    double opDivF(const Fonc& w) const {
        const double d = w.Valeur();
        // Only an exact zero is replaced. A NaN divisor, from a channel that cannot be read, fails
        // the comparison and gives NaN.
        return d == 0 ? cDivParZero : Valeur() / d;
    }
    int opCmp(int n) const {
        const double d = Valeur() - n;
        // The margin for ordering is much narrower than the one in opEquals: 5.0005 compared with
        // 5 gives 1 here, yet opEquals holds them equal.
        if (d > 1e-7) return 1;
        if (d < -1e-7) return -1;
        return 0;
    }
    bool opEquals(int n) const {
        const double d = Valeur() - n;
        // Written as two bounds that must both hold, so a NaN channel value equals no number.
        return d >= -0.001 && d <= 0.001;
    }

    int NumeroVoie;
    // Starts at 1 because the factory hands its caller a reference already counted; AddRef is not
    // called for that first one.
    int refCount = 1;
};

Fonc* Ref_Factory(int voie) { return new Fonc(voie); }

// Reverse subtraction and division: the Fonc comes last.
double SubRI(int n, const Fonc* f) { return n - f->Valeur(); }
double SubRD(double x, const Fonc* f) { return x - f->Valeur(); }
double DivRI(int n, const Fonc* f) {
    // Read once, so the value tested against zero is the very one that divides.
    const double v = f->Valeur();
    return v == 0 ? cDivParZero : n / v;
}
double DivRD(double x, const Fonc* f) {
    const double v = f->Valeur();
    return v == 0 ? cDivParZero : x / v;
}

// ---- Math functions: single precision, native and generic forms ----

float Fraction(float x) {
    float entier;
    // The fraction keeps the sign of x: -2.75 gives -0.75.
    return std::modf(x, &entier);
}
float Abs(float x) { return std::fabs(x); }

using tF1 = float (*)(float);
using tF2 = float (*)(float, float);

// Pairs a script declaration with its native function. The engine cannot check one against the
// other, so both must have the same argument and return types.
struct tMath1 {
    const char* decl;
    tF1 f;
};
struct tMath2 {
    const char* decl;
    tF2 f;
};

// These wrappers give each function a single address: the std versions are overloaded, and their
// bare names could not be passed on as one pointer.
float Cos(float x) { return std::cos(x); }
float Sin(float x) { return std::sin(x); }
float Tan(float x) { return std::tan(x); }
float Acos(float x) { return std::acos(x); }
float Asin(float x) { return std::asin(x); }
float Atan(float x) { return std::atan(x); }
float Cosh(float x) { return std::cosh(x); }
float Sinh(float x) { return std::sinh(x); }
float Tanh(float x) { return std::tanh(x); }
float Log(float x) { return std::log(x); }
float Log10(float x) { return std::log10(x); }
// A negative argument gives NaN, which Code() then refuses, so assigning the result leaves the
// channel's code unchanged.
float Sqrt(float x) { return std::sqrt(x); }
float Ceil(float x) { return std::ceil(x); }
float Floor(float x) { return std::floor(x); }
float Atan2(float y, float x) { return std::atan2(y, x); }
float Pow(float x, float y) { return std::pow(x, y); }
double Exp(double x) { return std::exp(x); }

// The generic form hands the engine pointers to these entries, which are read at each call. The
// table must therefore outlive the engines, as its static storage ensures.
const tMath1 Math1[] = {
    {"float cos(float)", Cos},     {"float sin(float)", Sin},       {"float tan(float)", Tan},
    {"float acos(float)", Acos},   {"float asin(float)", Asin},     {"float atan(float)", Atan},
    {"float cosh(float)", Cosh},   {"float sinh(float)", Sinh},     {"float tanh(float)", Tanh},
    {"float log(float)", Log},     {"float log10(float)", Log10},   {"float sqrt(float)", Sqrt},
    {"float ceil(float)", Ceil},   {"float abs(float)", Abs},       {"float floor(float)", Floor},
    {"float fraction(float)", Fraction},
};
const tMath2 Math2[] = {{"float atan2(float,float)", Atan2}, {"float pow(float, float)", Pow}};

// Generic forms: the function pointer travels as the registration's auxiliary object.
void Generique1(asIScriptGeneric* gen) {
    // The auxiliary pointer is the table entry given at registration, which lets one generic
    // function serve the whole one-argument table.
    const tF1 f = reinterpret_cast<const tMath1*>(gen->GetAuxiliary())->f;
    gen->SetReturnFloat(f(gen->GetArgFloat(0)));
}
void Generique2(asIScriptGeneric* gen) {
    const tF2 f = reinterpret_cast<const tMath2*>(gen->GetAuxiliary())->f;
    gen->SetReturnFloat(f(gen->GetArgFloat(0), gen->GetArgFloat(1)));
}
void GeneriqueExp(asIScriptGeneric* gen) { gen->SetReturnDouble(Exp(gen->GetArgDouble(0))); }

int RegisterScriptMath(asIScriptEngine* e) {
    int r = 0;
    // A library built with AS_MAX_PORTABILITY has no native calling conventions and would reject
    // asCALL_CDECL, so the choice is made at run time from its option string.
    const bool generique = std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY") != nullptr;
    for (const tMath1& m : Math1) {
        r = generique ? e->RegisterGlobalFunction(m.decl, asFUNCTION(Generique1), asCALL_GENERIC,
                                                  const_cast<tMath1*>(&m))
                      : e->RegisterGlobalFunction(m.decl, asFUNCTION(m.f), asCALL_CDECL);
        if (r < 0) return r;
    }
    for (const tMath2& m : Math2) {
        r = generique ? e->RegisterGlobalFunction(m.decl, asFUNCTION(Generique2), asCALL_GENERIC,
                                                  const_cast<tMath2*>(&m))
                      : e->RegisterGlobalFunction(m.decl, asFUNCTION(m.f), asCALL_CDECL);
        if (r < 0) return r;
    }
    return 0;
}

}  // namespace

int definition_fonctions(asIScriptEngine* e) {
// Leaves definition_fonctions at the first negative code, which stays in retour_erreur; what was
// registered before it remains in the engine. The do/while makes the macro a single statement, as
// the unbraced for and if/else below require.
#define ENREG(appel)                  \
    do {                              \
        retour_erreur = (appel);      \
        if (retour_erreur < 0) return retour_erreur; \
    } while (0)
    ENREG(RegisterScriptMath(e));
    // The type must exist before its behaviours and methods can be attached. Its size is 0 because
    // the engine holds it by reference and leaves allocation to the factory.
    ENREG(e->RegisterObjectType("Fonc", 0, asOBJ_REF));
    ENREG(e->RegisterObjectBehaviour("Fonc", asBEHAVE_FACTORY, "Fonc@ f(int voie)", asFUNCTION(Ref_Factory),
                                     asCALL_CDECL));
    ENREG(e->RegisterObjectBehaviour("Fonc", asBEHAVE_ADDREF, "void f()", asMETHOD(Fonc, AddRef), asCALL_THISCALL));
    ENREG(e->RegisterObjectBehaviour("Fonc", asBEHAVE_RELEASE, "void f()", asMETHOD(Fonc, Release),
                                     asCALL_THISCALL));
    // The implicit value cast of the channel.
    ENREG(e->RegisterObjectMethod("Fonc", "double opImplConv() const", asMETHOD(Fonc, Valeur), asCALL_THISCALL));

    struct tMethode {
        const char* decl;
        asSFuncPtr f;
    };
    const tMethode methodes[] = {
        {"double opAssign(double val) const", asMETHOD(Fonc, opAssign)},
        {"double opAssign(Fonc &val) const", asMETHOD(Fonc, opAssignF)},
        {"double opAdd(int val) const", asMETHOD(Fonc, opAddI)},
        {"double opAdd_r(int val) const", asMETHOD(Fonc, opAddI)},
        {"double opAdd(double val) const", asMETHOD(Fonc, opAddD)},
        {"double opAdd_r(double val) const", asMETHOD(Fonc, opAddD)},
        {"double opAdd(Fonc &) const", asMETHOD(Fonc, opAddF)},
        {"double opAdd_r(Fonc &) const", asMETHOD(Fonc, opAddF)},
        {"double opMul(int val) const", asMETHOD(Fonc, opMulI)},
        {"double opMul_r(int val) const", asMETHOD(Fonc, opMulI)},
        {"double opMul(double val) const", asMETHOD(Fonc, opMulD)},
        {"double opMul_r(double val) const", asMETHOD(Fonc, opMulD)},
        {"double opMul(Fonc &) const", asMETHOD(Fonc, opMulF)},
        {"double opMul_r(Fonc &) const", asMETHOD(Fonc, opMulF)},
        {"double opSub(int val) const", asMETHOD(Fonc, opSubI)},
        {"double opSub(double val) const", asMETHOD(Fonc, opSubD)},
        {"double opSub(Fonc &) const", asMETHOD(Fonc, opSubF)},
        {"double opNeg() const", asMETHOD(Fonc, opNeg)},
        {"double opDiv(int val) const", asMETHOD(Fonc, opDivI)},
        {"double opDiv(double val) const", asMETHOD(Fonc, opDivD)},
        {"double opDiv(Fonc &) const", asMETHOD(Fonc, opDivF)},
        {"int opCmp(int) const", asMETHOD(Fonc, opCmp)},
        {"bool opEquals(int) const", asMETHOD(Fonc, opEquals)},
    };
    for (const tMethode& m : methodes) ENREG(e->RegisterObjectMethod("Fonc", m.decl, m.f, asCALL_THISCALL));
    // asCALL_CDECL_OBJLAST passes the object after the script argument, matching SubRI(int, const
    // Fonc*): in 10 - f, n is 10 and the channel is subtracted from it.
    ENREG(e->RegisterObjectMethod("Fonc", "double opSub_r(int) const", asFUNCTION(SubRI), asCALL_CDECL_OBJLAST));
    ENREG(e->RegisterObjectMethod("Fonc", "double opSub_r(double) const", asFUNCTION(SubRD), asCALL_CDECL_OBJLAST));
    ENREG(e->RegisterObjectMethod("Fonc", "double opDiv_r(int) const", asFUNCTION(DivRI), asCALL_CDECL_OBJLAST));
    ENREG(e->RegisterObjectMethod("Fonc", "double opDiv_r(double) const", asFUNCTION(DivRD), asCALL_CDECL_OBJLAST));

    if (std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY") != nullptr)
        ENREG(e->RegisterGlobalFunction("double exp(double)", asFUNCTION(GeneriqueExp), asCALL_GENERIC));
    else
        ENREG(e->RegisterGlobalFunction("double exp(double)", asFUNCTION(Exp), asCALL_CDECL));
#undef ENREG
    return 0;
}
