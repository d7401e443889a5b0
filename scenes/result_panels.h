#pragma once

namespace zs {

class GameObject;
class Slider;

// Lays out the win and loss panels to their pictures, adds their score
// texts and the win panel's stars, and puts on them the behaviours that
// rate, save and show the game's result. `timeSlider` mirrors the time bar.
void buildResultPanels(GameObject* winPanel, GameObject* lossPanel, Slider* timeSlider);

}  // namespace zs
