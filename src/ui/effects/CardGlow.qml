import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A CardFrame's soft shadow. Effects live in files of their own, loaded by URL only where
// Rendering.shaderEffects is true: importing Qt5Compat.GraphicalEffects maps its shader
// compiler (7 MB that stay resident), which the software renderer never uses.
RectangularGlow {
    property CardFrame card
    glowRadius: card ? card.shadowBlur : 0
    spread: 0
    cornerRadius: (card ? card.radius : 0) + glowRadius
    color: card ? card.shadowColor : "transparent"
}
