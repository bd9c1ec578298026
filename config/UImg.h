#pragma once
// The program's pictures: the image data module TDMImg with the image lists whose pictures the
// statement windows put on their buttons, and the pictures of the main window, the statement
// menu and the wait window. All are drawn here; none is read from a file.

#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QSize>

// A list of same-sized pictures addressed by position. Only the positions the windows use
// hold a picture; any other position gives an empty one.
class TImageList {
public:
    TImageList(int largura, int altura) : tamanho_(largura, altura) {}

    QSize Tamanho() const { return tamanho_; }
    void Define(int indice, const QPixmap& imagem) { imagens_.insert(indice, imagem); }
    QPixmap Imagem(int indice) const { return imagens_.value(indice); }
    QIcon Icone(int indice) const { return QIcon(Imagem(indice)); }

private:
    QSize tamanho_;
    QMap<int, QPixmap> imagens_;
};

class TDMImg {
public:
    // Needs the running QGuiApplication.
    TDMImg();

    TImageList ImgImpressao{24, 24};    // 0: printer ("&Imprimir")
    TImageList ImgGeral26x26{24, 24};   // 2: door with an arrow ("Sair")
};

extern TDMImg* DMImg;

namespace Figuras {
QPixmap Banner();                       // 662 x 71, the main window's banner strip
QPixmap GlifoSaida(bool habilitado);    // 34 x 34, the main window's exit button
QPixmap GlifoDemonstrativos();          // 48 x 48, the "&Demonstrativos" button
QPixmap IconeQuadro();                  // 16 x 16, each row of the statement menu
QPixmap GlifoAjuda();                   // the statement menu's help button
QPixmap FundoAguarde();                 // 400 x 100, the wait window's glossy green bar
QPixmap RelogioAguarde();               // 96 x 96, the wait window's clock
} // namespace Figuras
