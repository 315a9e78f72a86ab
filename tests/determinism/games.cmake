# The games the determinism check plays, each as game:script of tests/scenes. The scene test of
# that script is the check's first run (seed 1), so the check adds only the second and the other.
set(determinism_games
  match3:match3_full_game
  cards:cards_easy
  eggs:eggs_play
  elevator:elevator_play
  runner:runner_play
  bird:bird_play)
