// The pixel maps of every hand-drawn image. The other facings are turned from
// these by the sheet builder; see Sheets.cpp.
#include "tools/Art.h"

// The maps are drawn a row a line, the colours a case a line.
// clang-format off
namespace art {

// Looks up one letter of a SoldierMap. The answer has two parts, because the colour alone is not
// enough: the eyes and the background are both black, and eye is what tells them apart. The return
// value says whether the letter is known; on false the colour is left as the caller had it, so the
// result must be checked before the colour is used. Upper and lower case are different letters.
bool SoldierColour(char c, Colour& colour, bool& eye) {
    // Cleared before the switch, so that a caller who passes the same variable for pixel after
    // pixel does not carry a true from an eye over to the next letter, and so that an unknown
    // letter leaves it false too.
    eye = false;
    switch (c) {
    // The dot fills the map around the figure. It is a letter like the others and returns true, so
    // an empty pixel is not mistaken for a wrong one.
    case '.': colour = {0, 0, 0}; return true;
    // The same black as the dot, with the flag as the one difference. In Stand the pair sits in
    // the row DegeD, on both sides of the face; in the two skeletons it is the eyes of the skull,
    // eLe.
    case 'e': colour = {0, 0, 0}; eye = true; return true;
    case 'B': colour = {0, 0, 255}; return true;
    // The shield. FortressColour gives the same letter the same value, but each function has its
    // own table, so a change here does not reach the fortress.
    case 'O': colour = {255, 128, 64}; return true;
    case 'D': colour = {78, 72, 83}; return true;
    // Shared by several parts of the drawing: the face, the marks on the shield and the dark edge
    // and tip of the blade. A new value here changes all of them at once; to recolour one part,
    // give it a letter of its own in the maps and a case here.
    case 'g': colour = {128, 128, 128}; return true;
    // The bright side of the blade, next to its g edge, and also the bones in the two skeleton
    // maps.
    case 'L': colour = {192, 192, 192}; return true;
    // The hilt of the sword and the middle of the shield. Struck also draws the cracks in the
    // shield with it, as in the row OnnOOnOB, where the whole shield of Stand has OOOOOOOB.
    case 'n': colour = {128, 64, 0}; return true;
    // Blood. It is found in Struck, Skeleton and SkeletonInBlood and in none of the standing,
    // stepping or swinging maps.
    case 'r': colour = {255, 0, 0}; return true;
    // A letter that belongs to the fortress alone ends here as well: 'o' or '3' in a SoldierMap is
    // refused, not drawn in some default colour. A new letter in a map therefore needs its case
    // first.
    default: return false;
    }
}

// The same lookup for the fortress maps, with an alphabet of its own and no eye flag. The two
// alphabets overlap but do not agree: '.', 'L', 'O' and 'B' mean the same colour in both, while
// 'e' is an eye in a SoldierMap and a plain brown here. Rows can't be copied from one kind of map
// to the other without checking their letters. An unknown letter returns false and leaves the
// colour untouched.
bool FortressColour(char c, Colour& colour) {
    switch (c) {
    case '.': colour = {0, 0, 0}; return true;
    // The digits are the greys of the stonework and grow lighter with the number: 102, 111, 128. L
    // at 192 is the light edge above them, which makes the walls and towers look raised.
    case '1': colour = {102, 102, 102}; return true;
    case '2': colour = {111, 111, 111}; return true;
    case '3': colour = {128, 128, 128}; return true;
    case 'L': colour = {192, 192, 192}; return true;
    // The ground of the yard. The v below it differs in the blue part alone, 0 in place of 64, and
    // is strewn over the yard as single specks so that the surface is not flat.
    case 'o': colour = {128, 128, 64}; return true;
    case 'v': colour = {128, 128, 0}; return true;
    case 'O': colour = {255, 128, 64}; return true;
    case 'Y': colour = {255, 255, 0}; return true;
    // One of four close browns of the gate, with b, c and e. This one and e are only 2, 1 and 0
    // apart, (108, 54, 0) against (106, 53, 0), and can hardly be told apart on screen; go by the
    // letters in the map, not by the picture. In the whole gate the two stand side by side as the
    // seam down the middle, in rows such as cbbbbedbbbbc.
    case 'd': colour = {108, 54, 0}; return true;
    case 'R': colour = {255, 86, 4}; return true;
    case 'T': colour = {0, 128, 128}; return true;
    // Used in the first fortress map alone, for the small figure inside the yellow field on the
    // back wall. The damaged maps have lost that field, so they hold no B.
    case 'B': colour = {0, 0, 255}; return true;
    case 'b': colour = {128, 64, 0}; return true;
    case 'c': colour = {119, 60, 0}; return true;
    case 'e': colour = {106, 53, 0}; return true;
    // The darkest grey, for broken stone and the rims of holes. Neither k nor m occurs in the
    // undamaged map Fortress[0]; both come in from Fortress[1] on.
    case 'k': colour = {78, 78, 78}; return true;
    // Just one step lighter than '1', 103 against 102, so the two look alike on screen although
    // they are separate letters in the maps.
    case 'm': colour = {103, 103, 103}; return true;
    // A slightly darker neighbour of R. It appears as a single pixel among the pieces in front of
    // the gate in Fortress[1] and Fortress[2].
    case 'f': colour = {242, 79, 0}; return true;
    default: return false;
    }
}

// Seen from above: the shield on the left arm, the sword held up along the
// right side, the helmet with the face in the middle of the shoulders.
SoldierMap Stand = {
    "................g...",
    "................gL..",
    "................gL..",
    "................gL..",
    "...OOOg.........gL..",
    ".OOOOOgOO.......gL..",
    ".OOOOOOOO.......gL..",
    "OOOnnnOgOO......gL..",
    "OOOnnnOgOO......gL..",
    "OgOnnnOOOO......gL..",
    "OOOOOOOBDDDDDB..gL..",
    ".OgOOOOBDDDDDBBBBLnn",
    ".OgOOOOBDDDDDBBBBLnn",
    "...OOOOBDegeDBBBBBn.",
    "...BBBBBgggggBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBDgggDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "......BBDDDDDBBB....",
};

// A step: the head bobs forward...
SoldierMap StepA = {
    "................g...",
    "................gL..",
    "................gL..",
    "................gL..",
    "...OOOg.........gL..",
    ".OOOOOgOO.......gL..",
    ".OOOOOOOO.......gL..",
    "OOOnnnOgOO......gL..",
    "OOOnnnOgOO......gL..",
    "OgOnnnOOOO......gL..",
    "OOOOOOOBDDDDDB..gL..",
    ".OgOOOOBDDDDDBBBBLnn",
    ".OgOOOOBDegeDBBBBLnn",
    "...OOOOBgggggBBBBBn.",
    "...BBBBBgggggBBBBB..",
    "...BBBBBDgggDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "......BBDDDDDBBB....",
};

// ...and back.
SoldierMap StepB = {
    "................g...",
    "................gL..",
    "................gL..",
    "................gL..",
    "...OOOg.........gL..",
    ".OOOOOgOO.......gL..",
    ".OOOOOOOO.......gL..",
    "OOOnnnOgOO......gL..",
    "OOOnnnOgOO......gL..",
    "OgOnnnOOOO......gL..",
    "OOOOOOOBDDDDDB..gL..",
    ".OgOOOOBDDDDDBBBBLnn",
    ".OgOOOOBDDDDDBBBBLnn",
    "...OOOOBDDDDDBBBBBn.",
    "...BBBBBDegeDBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBDgggDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "......BBDDDDDBBB....",
};

// The blow: the blade sweeps from the right shoulder across the front...
SoldierMap SwingA = {
    "..........g.........",
    "...........gL.......",
    "...........gL.......",
    "............gL......",
    "...OOOg.....gL......",
    ".OOOOOgOO....gL.....",
    ".OOOOOOOO....gL.....",
    "OOOnnnOgOO....gL....",
    "OOOnnnOgOO....gL....",
    "OgOnnnOOOO.....gL..n",
    "OOOOOOOBDDDDDB.gLnnn",
    ".OgOOOOBDDDDDBBBBLn.",
    ".OgOOOOBDDDDDBBBBL..",
    "...OOOOBDegeDBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBDgggDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "......BBDDDDDBBB....",
};

// ...and comes down at 45 degrees towards the shield side.
SoldierMap SwingB = {
    "....................",
    "......g.............",
    ".......gL...........",
    "........gL..........",
    "...OOOg..gL.........",
    ".OOOOOgOO.gL........",
    ".OOOOOOOO..gL.......",
    "OOOnnnOgOO..gL...nn.",
    "OOOnnnOgOO...gL.nn..",
    "OgOnnnOOOO....gLn...",
    "OOOOOOOBDDDDDBngL...",
    ".OgOOOOBDDDDDBBBBL..",
    ".OgOOOOBDDDDDBBBBL..",
    "...OOOOBDegeDBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBgggggBBBBB..",
    "...BBBBBDgggDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "...BBBBBDDDDDBBBBB..",
    "......BBDDDDDBBB....",
};

// Struck down: the blade snapped, its upper half thrown across the top, the
// shield cracked, blood on the face and about the body.
SoldierMap Struck = {
    "....................",
    "....................",
    "..........LLLLLLL...",
    "...........ggggg....",
    "...OOOg.............",
    ".OOOOOgOn...........",
    ".OOOOOnnO...........",
    "OOOnnnOgOO......g...",
    "OOOnnnOgOO......gL..",
    "OgOnnnOOOO......gL..",
    "OnnOOnOBDDDDDB..gL..",
    ".OgOOnOBDDDDDBBBBLnn",
    ".OgOOOnBDDDDDBBBBLnn",
    "...OOOnBDegeDBBBBBn.",
    "..rBBBBBgggrgBBBBB..",
    "...BBBBBgggrrBBBBBr.",
    ".r.BBBBBDgggDBrBBB..",
    "...BBrBBDDDDDBBBBBr.",
    "..rBBBBBDDDDDBBrBB..",
    "....r.BBDDDDDBBB..r.",
};

// What is left: the skeleton, the shield fallen to its right hand, the sword
// to its left pointing down.
SoldierMap Skeleton = {
    "....................",
    "........gLg.........",
    "........eLe.........",
    "........gLg.........",
    ".......Brgrr........",
    "......BBLgLLBB......",
    ".....gL.rLrrBg......",
    ".....grLLgLLrg......",
    "....g..rrLrrrgOO....",
    "....g.rLLgLrrOOOO...",
    "...g..rrrLrrrOnnO...",
    ".nnnn.rLgLgLrrnnO...",
    ".nnnn.rLLgLLrOOOO...",
    "..gL..rgLrrLgOnOO...",
    "..gL.r.gLr.LgOOnO...",
    "..gLr.gLrr.LgOOOO...",
    "..gL.rgLrr.Lg.OO....",
    "..gL..gL...rgL......",
    "..g...gL.r..gLL.....",
    "......LL.....LLL....",
};

// The same skeleton lying in a pool of blood. Pixel for pixel it is the map above with some dots
// turned to r: the second row has three of them in columns 5 to 7, just left of the skull, and the
// first and last rows are unchanged. No letter of the bones, the sword or the shield differs. A
// change to the figure in one of the two maps has to be made in the other as well, or the remains
// will shift when one picture takes the place of the other.
SoldierMap SkeletonInBlood = {
    "....................",
    ".....rrrgLg.........",
    "....rrrreLe.rr......",
    "...rrrrrgLg.rrr.....",
    "..rrrrrBrgrrrrrr....",
    "..rrrrBBLgLLBBrrr...",
    "..rrrgL.rLrrBgrrr...",
    ".rrrrgrLLgLLrg.rrr..",
    "..rrg..rrLrrrgOO.rr.",
    ".rr.g.rLLgLrrOOOOrr.",
    "...g..rrrLrrrOnnOrr.",
    ".nnnn.rLgLgLrrnnOrrr",
    ".nnnn.rLLgLLrOOOOrr.",
    "..gL..rgLrrLgOnOOrr.",
    "..gL.r.gLr.LgOOnOrr.",
    "..gLr.gLrr.LgOOOOrr.",
    "..gL.rgLrr.Lg.OOrr..",
    "..gL..gL...rgLrrr...",
    "..g...gL.r..gLLrr...",
    "......LL.....LLL....",
};

// Four states of one building, from whole at index 0 to ruined at index 3, each 40 by 40 pixels,
// twice a soldier's map each way. In 1 the left rear strip is torn, the top of the back wall is
// ragged and pieces of the gate lie in front. In 2 that strip is gone and a hole opens in the
// yard. In 3 both rear strips are gone and the hole has eaten through the yard and the gate. The
// outline and the two front strips keep their places throughout, so a change to those parts must
// be repeated in all four maps.
FortressMap Fortress[4] = {
    {
        ".......TOOOYOOO...............TOOOYOOO..",
        ".......TOOOYOOO...............TOOOYOOO..",
        ".....LLTOOOYOOO.............LLTOOOYOOO..",
        "....L33TOOOYOOO............L33TOOOYOOO..",
        "...L311TOOOYOOOLLLLLLLLLLLL331TOOOYOOO..",
        "..L3311TOdOYOdO3223223223L3311TOdOYOdO..",
        "..L3111TOOdRdOO2222222222L3111TOOdRdOO..",
        "..L3111T1OOdOO1Y111111111L3111T1OOdOO...",
        "..L3111T1123333Y332YYYYY3L3111T11123....",
        "..L3311T1223233Y333YYBYY2L3311T11223....",
        "...L211T1233333Y323YBBBY33L221T1223.....",
        "...3L2222333323Y333YYBYY323L2222233.....",
        "...L23333233333Y3333YYY23332333332L.....",
        "...L2222223ooobObooooYoooo32222222L.....",
        "...32222223oobObOboooooooo322222223.....",
        "...32222223ooobObovooooooo322222223.....",
        "...L2222223ooooooooooovooo32222222L.....",
        "...L2222223ooooooooooooooo32222222L.....",
        "...32222223oovoooooooooooo322222223.....",
        "...3222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...L222TOOOYOOOoooooooovoo3222TOOOYOOO..",
        "...L222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...3222TOOOYOOOoovoooooooo3222TOOOYOOO..",
        "...3222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...L222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...L222TOdOYOdOooooooooovo3222TOdOYOdO..",
        "...3222TOOdRdOOvoooooooooo3222TOOdRdOO..",
        "...3222T2OOdOOoooooovooooo3222T2OOdOO...",
        "...L222T223ooooooooooooooo3222T222L.....",
        "...L2LLTL2333LLLLLLLLLLLL332LLTLL2L.....",
        "...3L33T3L322cbbbbedbbbbc22L33T33L3.....",
        "...L311113L22cbbbbedbbbbc2L3311132L.....",
        "..L3311112232cccccedcccccL3311111223....",
        "..L3111111232cbb3bedb3bbcL3111111123....",
        "..L3111111232cb333ed333bcL3111111123....",
        "..L3111111232ccc3cedc3cccL3111111123....",
        "..L3311112232ddddddddddddL3311111223....",
        "...L2111123...............L22111223.....",
        "....L22223.................L222223......",
        ".....3333...................33333.......",
    },
    {
        ".......TOO.YOO................TOOOYOOO..",
        ".......TOO.YOO................TOOOYOOO..",
        ".....LLTOO.YOO..............LLTOOOYOOO..",
        "....L33TOO.Y.O.............L33TOOOYOOO..",
        "....311TO3LYLO.LL..3L..LL3.331TOOOYOOO..",
        "....k11TO22Y.d.32.kk2.L3k.2311TOdOYOdO..",
        "....m11TO12d2k..2k...k32..k111TOOdRdOO..",
        "...k111T112Y..1k..1k..k..1k111T1OOdOO...",
        "....111T11233333332333333L3111T11123....",
        "..k3311T12232333333333332L3311T11223....",
        "...L211T123333333233333333L221T12233L...",
        "...3L2222333323333333333323L2222233k3...",
        "....233332333333333333323332333332L2mk..",
        "...k2222223ooooooooooooooo32222222L.k...",
        "...32222223ooooooooooooooo322222223..3..",
        "...32222223ooooooovooooooo322222223..k..",
        "...L2222223ooooooooooovooo32222222L.....",
        "...L2222223ooooooooooooooo32222222L.2...",
        "....2222223oovoooooooooooo322222223.....",
        "...3222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...L222TOOOYOOOoooooooovoo3222TOOOYOOO..",
        "...L222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...3222TOOOYOOOoovoooooooo3222TOOOYOOO..",
        "...3222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "....222TOOOYOOOooooooooooo3222TOOOYOOO..",
        "...k222TOdOYOdOooooooooovo3222TOdOYOdO..",
        "...3222TOOdRdOOvoooooooooo3222TOOdRdOO..",
        "...3222T2OOdOOoooooovooooo3222T2OOdOO...",
        "...L222T223ooooooooooooooo3222T222L3....",
        "...L2LLTL2333LLLLLLLLLLLL332LLTLL2Lk2...",
        "...3L33T3L322cbbbbedcoook22L33T33L332k..",
        "...k311113L22cbbbbeeooood2L3311132Lk..3.",
        "....k11112232cccccecoooooL331111122..k..",
        "....111111232cbb3beddovoeL3111111123....",
        "...k111111232cb333eeoooooL3111111123....",
        "...m111111232ccc3cecvooocL3111111123....",
        "..k3311112232dddddddbooedL3311111223....",
        "...L2111123.....b..e.c..d.L22111223.....",
        "....L22223.....c..d..bfe...L222223......",
        ".....3333.....e..b..c...b...33333.......",
    },
    {
        "..............................TOOOYOOO..",
        "..............................TOOOYOOO..",
        ".....LLLL...................LLTOOOYOOO..",
        "....L3333L.................L33TOOOYOOO..",
        "....311113LL.3kLL..3L..LL3.331TOOOYOOO..",
        "....k111122k.3.32.kk2.L3k.2k11TOdOYOdO..",
        "....k111112.2k..2k...k32..k1kkTOOdRdOO..",
        "...k1k111121.1kk..1k..k..1k111k1OOdOO...",
        "....1k1T11233333332333333Lk111Tkk123....",
        "..k331kk12232333333333332L3k11T11223....",
        "...L211T123333333233333333L221T12233L...",
        "...3L2222333323333333333323L2222233k3...",
        "....233332333333333333323332333332L2mk..",
        "...k2222223ooooooooooooooo32222222L.k...",
        "...32222223ooooooooooooooo322222223..3..",
        "...32222223ooooooovooooooo322222223..k..",
        "...L2222223ooooooooooovooo32222222L.....",
        "...L2222223ooooooooooooooo32222222L.2...",
        "....2222223oovooookk.koooo322222223.....",
        "...3222TOOOYOOOoook....koo3222TOOOYOOO..",
        "...L222TOOOYOOOoook.....ko3222TOOOYOOO..",
        "...L222TOOOYOOOooook....kk3222TOOOYOOO..",
        "...3222TOOOYOOOoovkk...kko3222TOOOYOOO..",
        "...3222TOOOYOOOooook..kooo3222TOOOYOOO..",
        "....222TOOOYOOOoooookkoooo3222TOOOYOOO..",
        "...k222TOdOYOdOooooooooovo3222TOdOYOdO..",
        "...3222TOOdRdOOvoooooooooo3222TOOdRdOO..",
        "...3222T2OOdOOoooooovooooo3222T2OOdOO...",
        "...L222T223ooooooooooooooo3222T222L3....",
        "...L2LLTL2333LLLLLLLLLLLL332LLTLL2Lk2...",
        "...3L33T3L322cbbbbedcoook22L33T33L332k..",
        "...k3k1113L22cbbbbeeooood2L3311132Lk..3.",
        "....k1k112232cccccecoooooL331111122..k..",
        "....11k111232cbb3beddovoeL31k1111123....",
        "...k111k11232cb333eeoooooL311kk11123....",
        "...m1111k1232ccc3cecvooocL31111k1123....",
        "..k33111k2232dddddddbooedL331111kk23....",
        "...L2111123.....b..e.c..d.L22111223.....",
        "....L22223.....c..d..bfe...L222223......",
        ".....3333.....e..b..c...b...33333.......",
    },
    {
        "........................................",
        "........................................",
        ".....LLLL...................LLLLL.......",
        "....L1kmkL.................Lkkmk1L......",
        "....kk1kkkLL.3kLL..3L..LL3.k2mkk11L.....",
        "....kmmkkkmk.3.32.kk2.L3k.122kk12kk3....",
        "....kkkkmkk.2k..2k...k32..121m1k21k3....",
        "...kk1mkk1k1.1kk..1k..k..1k2kk1kkmm3....",
        "....kk1Tkkk33333332333333L2kk2Tm1km3....",
        "..kk2m1221132333333333332L1m1mTkkkk3....",
        "...LkkkTk13333333233333333LkkkTk2k33L...",
        "...3L2121333323333333333323L11kkm33k3...",
        "....233332333333333333323332333332L2mk..",
        "...k2222223ooooooooooooooo32222222L.k...",
        "...32222223okooooooooooooo322222223..3..",
        "...32222223oooomkkvkkmkkook22222223..k..",
        "...L2222223ooook........ko32222222L.....",
        "...L2222223oook...........k2222222L.2...",
        "....2222223oovk............k2222223.....",
        "...3222TOOOYOOOk............k2TOOOYOOO..",
        "...L222TOOOYOOO.............k2TOOOYOOO..",
        "...L222TOOOYOOO............k22TOOOYOOO..",
        "...3222TOOOYOOOk............k2TOOOYOOO..",
        "...3222TOOOYOOO..............kTOOOYOOO..",
        "....222TOOOYOOO.............k2TOOOYOOO..",
        "...k222TOdOYOdOk............k2TOdOYOdO..",
        "...3222TOOdRdOO............k22TOOdRdOO..",
        "...3222T2OOdOOk.............k2T2OOdOO...",
        "...L222T223ook.............k22T222L3....",
        "...L2LLTL2333LLLLk.......k32LLTLL2Lk2...",
        "...3L11TkL322cbbbbk......k2L11Tk1L332k..",
        "...kk2mmmmL22cbbbk......k2Lk1kkkmkLk..3.",
        "....k2mkkkk32cccck.......kk21kk121k..k..",
        "....2kk1kkk32cbb3bk......k1211kkkk23....",
        "...kk1kkkmk32cb333k.....kLk1k2k21kk3....",
        "...m1112kk232ccc3k.......kmk2km1km23....",
        "..k2221kkk132ddddk.......kmkkkkkk2k3....",
        "...L12kkk13.....k.......k.L21kkkkk3.....",
        "....Lkk1k3.....c...........Lkmkkk3......",
        ".....3333.....e.............33333.......",
    },
};

}  // namespace art
// clang-format on
