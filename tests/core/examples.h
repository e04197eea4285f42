// Players and lines used as fixtures by several core tests.
#pragma once

#include "rivlo/core/player.h"

namespace rivlo::core::examples {

// The worked example: player 7, "Ugo Tenni", whose line is
// "p7=31860084,1792252205,1223215576,Ugo Tenni".
inline PlayerFields ugoTenni()
{
    PlayerFields p;
    p.txtName = "Ugo Tenni";
    p.cboOutSide = "No";
    p.txtAlt = "178";
    p.cboColBar = "D";
    p.cboStlBar = "B";
    p.cboColCap = "C";
    p.cboCapelli = "J1";
    p.cboRuolo = "Centrocampista Laterale";
    p.cboAttacco = "15";
    p.cboAcc = "14";
    p.cboVel = "17";
    p.cboDribbl = "17";
    p.cboRes = "13";
    p.cboEquil = "18";
    p.cboReaz = "18";
    p.txtEta = "24";
    p.cboFisico = "D 70÷75 Kg";
    p.cboPelle = "B - Giallo";
    p.cboPiede = "Sinistro";
    p.cboScarpa = "B";
    p.cboPosit = "12";
    p.cboCurv = "19";
    p.cboElev = "14";
    p.cboTesta = "13";
    p.cboTecn = "16";
    p.cboPass = "16";
    p.cboPrec = "19";
    p.cboPot = "15";
    p.cboDifesa = "12";
    return p;
}

inline constexpr const char* kUgoTenniLine = "p7=31860084,1792252205,1223215576,Ugo Tenni";

} // namespace rivlo::core::examples
