#pragma once
// The shop screens' scene asset, registered under both "SlicerShop" and "FruitShop": a title bar
// with the back button and the coin balance over a grid of rounded cells, three to a row, one per
// catalogue item of the kind the asset's name says (slicer skins, or fruits for "FruitShop").
namespace eng {
class Scene;
}

namespace Kelu {

void BuildShopScene(eng::Scene& scene);

// The shop's own pictures (sky, card, rays, badges), made once a run by the first shop that
// needs them, or earlier by MakeShopArt: piece `index` of ShopArtCount().
int ShopArtCount();
void MakeShopArt(int index);

}  // namespace Kelu
