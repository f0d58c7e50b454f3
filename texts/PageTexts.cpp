/*
 * Holds the Czech text of the four derivation pages as compile-time string views and hands out one
 * page at a time. Each page is its own array, and a table of spans puts them in page order, so
 * pages of different lengths share one type and each span carries its own line count. A request
 * only picks a span out of that table; no text is copied or built. The arrays have static storage,
 * so a returned span and the views in it stay valid for the whole run.
 */
#include "texts/OriginalPages.h"

#include <array>

namespace kyvadlo {

namespace {

// The pages as the screen shows them, character for character: formulas,
// spellings, leading and trailing blanks exactly as they are to appear.
// clang-format off
constexpr std::string_view page1[] = {
    "1) Provedeme zanedbani:",
    "    a) phyb probiha v homogenim poli",
    "    b) kyvadlo budeme povazovat za matematicke tj. zanedbame",
    "       deje probihajici uvnitr kyvadla a jeho valastnosti jako",
    "       napr. moment setrvacnosti",
    "Velkym pismenem budeme oznacovat vektory",
    "2) Oznacme:",
    "           ms...hmotnost strely",
    "           mk..hmotnost kyvadla",
    "           vs...rychlost strely",
    "           fm...maximani vychylka",
    "           l...delka zavesu",
    "           r...polomer kyvadla",
    "3) Srazka:",
    "   Srazka strely s kyvadlem ja nepruzna a my budeme predpokladat",
    "   ze probiha v zanedbatelne malem case => srazka probiha v primce",
    "   za z.z.hybnosti plyne:",
    "                         Ps+Pk=P       Pk=0",
    "                         ms*Vs=(ms+mk)*V    ozn. m=ms+mk",
    "                         Vs=m*V/ms",
    "",
    "                                                                     Page Down",
};

// The page brings the motion to an equation that can be integrated. Time is eliminated through
// df/dt = vu, and a backquote then marks a derivative by f. With vu = z^(1/2) the product vu*vu`
// becomes z`/2 and vu^2 becomes z, so the equation is linear in z, which the split z = x*y
// prepares for page 3.
constexpr std::string_view page2[] = {
    "4) Pohyb kyvadla po zasahu:",
    "   Na kyvadlo pusobi tihova sila o velikosti |FG|=m*g,   (g...tihove zrychleni)",
    "   kterou lze rozlozit na tecnou a normalovou slozku:   ",
    "   |Ft|=sin(f)*m*g a |Fn|=cos(f)*m*g     kde f je vychylka z rovnovazne polohy.",
    "   Nas bude zajimat tecna slozka, nebot ta bude mit vliv na velikost rychlosti.",
    "   Dale muzeme uvazovat odpor vzduchu ktery by pusobil na fyzicke kyvadlo. ",
    "   Odporova sila ma velikost |Fo|=c*hv*s*v*v/2  a pusobi proti smeru rychosti",
    "   c..soucinitel odporu (koule c=0.48)",
    "   hv...hustota vzduchu hv=1,3 kg*m^(-3)     s...plosny prure   s=pi*r*r",
    "   Zrychleni ve smeru tecnem tedy bude:  at = -(|Ft|+|Fs|)/m",
    "                                         at = -sin(f)*g - c*hv*s*v*v/(2*m)",
    "   Pokud si vyjadrime uhlove zrychleni au dostaneme:",
    "           au = -sin(f)*g/l - c*hv*s*vu*vu*l/(2*m)   kde vu je uhlova rychlost",
    "   Oznacme  a=g/l       a       b=c*hv*s*l/(2*m)",
    "            au = dvu/dt = -a*sin(f) -b*vu^2    x^y...x na y",
    "   Ze vztahu df/dt = vu vyjadrime dt a dosadime:",
    "            au = (dvu/df)*vu -a*sin(f) -b*vu^2",
    "   Zavedeme substituci vu=z^(1/2)   derivace vu bude vu`= z`/(2*z^(1/2))",
    "            z`/2 = -a*sin(f) -b*z",
    "   Funkci z vyjadrime jako soucin funkci x,y   z=x*y",
    "          x`*y + x*y` + 2*a*sin(f) + b*x*y = 0",
    "          y*(x` + 2*b*x) + x*y` + a*sin(f) = 0 ",
    "",
    "                                                            Page Up/Page Down",
};

// Here $ stands for the integral sign, as the second line explains. The closing formula can be
// checked by hand: at f = 0 the exponential is 1 and the bracket is -1, so adding 1 gives a speed
// of 0. With b = 0 the root holds 2*g*l*(1-cos(f)), the dragless case of page 4.
constexpr std::string_view page3[] = {
    "   Rovnici vyhovuje reseni x` = -2*b*x  a  x*y`=-a*sin(f)  ",
    "           dx/df = -2*b*x               $...df   ozn. integral podle df",
    "        $(1/x)dx = -2*b*$df ",
    "           ln(x) = -2*b*f+c1   c1...integracni konstanta",
    "               x = e^(-2*b*f+c1)   ",
    "   Dosadine za x do druhe rovice:",
    "             y` = dy/df = -a*sin(f)*e^(2*b*f+c1)",
    "            $dy = -(a*e^(-c1))*$e^(2*b*f)*sin(f)df",
    "   Integral resime metodou per partes a dostaneme: ",
    "            y = -2*a*e^(-c1)*e^(2*b*f)*(2*b*sin(f)-cos(f))/(1+4*b^2)+c2",
    "          x*y = z = vu^2= -(2*a/(1+4*b^2)) + c2*e^(-2*b*f+c1) ",
    "   Oznacme:   k = 2*a/(1+4*b^2)",
    "   Z pocatecnich podminek urcime konstanty c1 a c2 :",
    "                                           f=0 rad  => vu=vu0 ",
    "                                        vu0^2 = k + c2*e^c1     c2*e^c1=c3 ",
    "                                           c3 = vu0^2 - k",
    "   Po dosazeni dostaneme :",
    "               vu^2 = -k*(2*b*sin(f) - cos(f)) +(vu0^2 - k)*e^(-2*b*f)",
    "   Nas zajima maximalni vychlka => vu=0 rad/s ",
    "       vu0 = (k*(e^(2*b*f)*(2*b*sin(f) - cos(f))+1))^(1/2)",
    "   Po doszeni do vztahu pro rychost strely:",
    "   vs = (mk+ms)/ms * (2*g*l*(e^(2*b*f)*(2*b*sin(f)-cos(f))+1)/(1+4*b^2))^(1/2)",
    "   kde b=c*hv*s*l/(2*m) ",
    "                                                            Page Up/Page Down",
};

// The shortest page, 14 lines against 24 on the two before it, so a reader must go by the span's
// size and not assume a common height. Its c1 is a new integration constant, unrelated to the c1
// of page 3.
constexpr std::string_view page4[] = {
    "   Pokud odpor vzduchu nezapocteme dostaneme:",
    "                                   au = -g/l * sin(f)",
    "                               dvu/dt = -g/l * sin(f)",
    "                          (dvu/df)*vu = -g/l * sin(f)",
    "                             $(vu)dvu = -g/l * $sin(f)df",
    "                                 vu^2 = 2*g/l * cos(f) + c1",
    "   Z pocatecnich podminek:",
    "                          f = 0 rad  =>  vu = vu0",
    "                          c1 = vu0 - 2*g/l ",
    "                          vu^ = 2*g/l * cos(f) + vu0^2 - 2*g/l",
    "   Pro nas f=fmax => vu=0 rad/s",
    "                  vu0 = (2*g/l*(1-cos(f))^(1/2)",
    "         vs = (ms+mk)/ms*(2*g*l*(1-cos(f))^(1/2)",
    "                                                           Page Up/Page Down",
};
// clang-format on

constexpr std::array<std::span<const std::string_view>, derivationPageCount> pages = {page1, page2,
                                                                                      page3, page4};

}  // namespace

// The table's size is derivationPageCount: a count below four would not compile, while a larger
// one would compile and leave the extra pages as empty spans.
std::span<const std::string_view> originalPageLines(int page) {
    // Pages count from 1 and the table from 0, so page 1 reads entry 0 and page 4 entry 3. The
    // index is not checked here; the caller must keep to the range.
    return pages[page - 1];
}

}  // namespace kyvadlo
