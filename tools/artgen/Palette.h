/*
 * Keeps fixed colours: single tones for skin, blush, ink and white, tables for eyes, brows, eye
 * shadow, blush, lips and hair, and a function that picks a lash colour. A caller uses an item's
 * number directly as the index, since slot 0 of each table holds a default Rgb and the first item
 * sits at 1. A lookup is a plain array access, so the number must lie within its table. The tables
 * are inline constants, so all source files that include the header share one object of each.
 */
#pragma once
// The one colour table of every item set, so that item n has one colour in every picture that shows it.

#include "Canvas.h"

namespace artgen::palette {

// The three skin tones grow darker from skin to shade to line, so a change to one usually needs
// the other two moved with it to keep the contrast.
inline const Rgb kSkin = hex(0xffdcc8);
inline const Rgb kSkinShade = hex(0xf4b9a2);
inline const Rgb kSkinLine = hex(0xc7836d);
inline const Rgb kBlushNatural = hex(0xff9aa8);
inline const Rgb kInk = hex(0x4a2c3a); // warm dark outline of small details
inline const Rgb kWhite = hex(0xffffff);

// Item colours, indexed by item number (index 0 unused).
inline const Rgb kEye[] = {{}, hex(0x9a5628), hex(0x2f8fe6), hex(0x36b552), hex(0x9c56d6), hex(0xe79b17)};
// Valid from 1 to 5, like kEye.
inline const Rgb kBrow[] = {{}, hex(0x6e4226), hex(0x3d2a26), hex(0xae4f2a), hex(0xc9923a), hex(0x8c4a86)};
// Shadow and blush both run from 1 to 10.
inline const Rgb kShadow[] = {{},
                              hex(0xff6fa8),
                              hex(0xa45ee6),
                              hex(0x48a4f4),
                              hex(0x25c2b2),
                              hex(0x6cc44a),
                              hex(0xf2b127),
                              hex(0xff8a3a),
                              hex(0xf04c56),
                              hex(0xcc8ef4),
                              hex(0xc4783f)};
inline const Rgb kBlush[] = {{},
                             hex(0xff7fa2),
                             hex(0xff9276),
                             hex(0xff5a78),
                             hex(0xf26cc4),
                             hex(0xc68cf2),
                             hex(0xffa04e),
                             hex(0xff6a6a),
                             hex(0xe05c9c),
                             hex(0xff9cc0),
                             hex(0xf48a5a)};
// 1..10 lipsticks, 11..20 glosses.
inline const Rgb kLips[] = {{},
                            hex(0xe8768a),
                            hex(0xd92638),
                            hex(0xff6a4a),
                            hex(0xe2228c),
                            hex(0x902868),
                            hex(0xff8618),
                            hex(0xb41c5c),
                            hex(0xff7cb4),
                            hex(0x8c3cd4),
                            hex(0xe0927a),
                            hex(0xff9cc0),
                            hex(0xff4a6c),
                            hex(0xffa078),
                            hex(0xb25ce6),
                            hex(0xff6cd2),
                            hex(0xf2ae48),
                            hex(0xe41e40),
                            hex(0xff7c5c),
                            hex(0xd29cff),
                            hex(0xb40e40)};
// Valid from 1 to 15. A new colour belongs at the end: inserted in the middle, it would shift
// every later hair item to another colour.
inline const Rgb kHair[] = {{},
                            hex(0x9c4f2c),
                            hex(0xf2c04a),
                            hex(0x3d50a8),
                            hex(0xff8cc6),
                            hex(0xe0403c),
                            hex(0x40c4a4),
                            hex(0xa98ae6),
                            hex(0xe67a32),
                            hex(0x7b44c4),
                            hex(0xff7466),
                            hex(0xcfa6f2),
                            hex(0x56acf2),
                            hex(0xa3304c),
                            hex(0x239e8a),
                            hex(0xe8908a)};

// Lash colour of shape `shape` of mascara `mascara` (mascara 4 has ten shapes).
inline Rgb lashColor(int mascara, int shape) {
    // The local statics are built once, on the first call, and the language guards that step, so
    // several threads may call the function at the same time.
    static const Rgb natural = hex(0x3b261c);
    static const Rgb volume[] = {{},           hex(0x1e1a30), hex(0x4c1c52), hex(0x1b2e62), hex(0x15402e),
                                 hex(0x5c1824)};
    static const Rgb colour[] = {{},           hex(0x2a7ce6), hex(0xe63c8c), hex(0x8a3ce6), hex(0x18b06a),
                                 hex(0xe6a21a)};
    static const Rgb glam[] = {{},
                               hex(0x221c34),
                               hex(0x6c1cb4),
                               hex(0xd41e6c),
                               hex(0x1a5ed6),
                               hex(0x0e907e),
                               hex(0xb44e18),
                               hex(0x2c2436),
                               hex(0x8c1e62),
                               hex(0x2e4eb4),
                               hex(0xa41c30)};
    // Mascara 1 ignores the shape; 2 and 3 accept shapes 1 to 5. For example, mascara 2 with shape
    // 3 gives 0x1b2e62, while mascara 4 with shape 3 gives 0xd41e6c.
    switch (mascara) {
    case 1:
        return natural;
    case 2:
        return volume[shape];
    case 3:
        return colour[shape];
    // Takes mascara 4 and also each number without a case of its own; the shape may run up to 10
    // here.
    default:
        return glam[shape];
    }
}

} // namespace artgen::palette
