#include "tools/pictures/pictures.h"

const PictureMaker pictureMakers[pictureMakerCount] = {
    {"cred_kavri.raw", makeCredKavri},     {"cred_domel.raw", makeCredDomel},
    {"cred_tez.raw", makeCredTez},         {"80s_pattern_01.raw", makePattern01},
    {"80s_pattern_02.raw", makePattern02}, {"80s_pattern_03.raw", makePattern03},
    {"flamingo_01.raw", makeFlamingo},     {"KITT2.raw", makeKitt},
    {"mullet.raw", makeMullet},            {"breakdance.raw", makeBreakdance},
    {"noria.raw", makeNoria},              {"gothiclove.raw", makeGothicLove},
    {"80s_hairstyle.raw", makeHairstyle},  {"80s_woman.raw", makeWoman},
    {"dim_zolk.raw", makeLogo},            {"city_base01.raw", makeCity},
};
