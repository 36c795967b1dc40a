-- Procedures of the physical conference (NORAX_MAT).

-- GERA_CONFERENCIA_FISICA_OC: creates a physical conference for an approved purchase order and
-- returns its id in P_ID_CONFERENCIA_FISICA_OC (whatever came in is ignored; every call creates
-- a new conference, so an order conferred twice has two).
--  * The conference starts in P_SITUACAO ('A', 'E', 'F' or 'C'); without one (null or blank) it
--    starts in 'E', ready to count. Creation user and time are session_user and SYSDATE; it is
--    not of partial-receipt origin (ORIGEM_RECEB_PARCIAL 0).
--  * Its items are the order's items (ITEM_ORDEM_COMPRA), one per material with the ordered
--    quantities summed into QUANTIDADE_PEDIDA, ORIGEM 'A' and nothing counted yet
--    (QUANTIDADE_CONFERIDA null); keys from NORAX_MAT.SQ_ITEM_CONFERENCIA_FISICA_OC.
--  * With a release id above 0, that release row (which must be one of this order's) is moved
--    onto the new conference: a release written for several orders carries the conference id of
--    the order that was current then, and each other order takes its row over when its own
--    conference is generated.
-- Refused with a message: an unknown or unapproved order, an unknown situation, a release id
-- that is not a release of this order.
CREATE OR REPLACE FUNCTION norax_mat.gera_conferencia_fisica_oc(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric,
  p_id_liberacao_confere_fisica numeric,
  p_situacao text,
  INOUT p_id_conferencia_fisica_oc numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_aprovado text;
  v_situacao text := upper(nullif(btrim(coalesce(p_situacao, '')), ''));
  v_id numeric;
BEGIN
  SELECT oc.aprovado INTO v_aprovado
    FROM norax_mat.ordem_compra oc
   WHERE oc.ano_ordem_compra = p_ano_ordem_compra
     AND oc.numero_ordem_compra = p_numero_ordem_compra;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não encontrada!', p_ano_ordem_compra, p_numero_ordem_compra;
  END IF;
  IF v_aprovado IS DISTINCT FROM 'S' THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não está aprovada!', p_ano_ordem_compra,
      p_numero_ordem_compra;
  END IF;
  v_situacao := coalesce(v_situacao, 'E');
  IF v_situacao NOT IN ('A', 'E', 'F', 'C') THEN
    RAISE EXCEPTION 'Situação % inválida para a Conferência Física!', v_situacao;
  END IF;

  v_id := nextval('norax_mat.sq_conferencia_fisica_oc');
  INSERT INTO norax_mat.conferencia_fisica_oc
    (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, situacao,
     usuario_criacao, data_criacao, origem_receb_parcial)
  VALUES (v_id, p_ano_ordem_compra, p_numero_ordem_compra, v_situacao,
          session_user, norax.sysdate(), 0);

  INSERT INTO norax_mat.item_conferencia_fisica_oc
    (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
     numero_ordem_compra, codigo_material, quantidade_pedida, origem)
  SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'), v_id, p_ano_ordem_compra,
         p_numero_ordem_compra, i.codigo_material, i.quantidade, 'A'
    FROM (SELECT ioc.codigo_material, sum(ioc.quantidade) quantidade
            FROM norax_mat.item_ordem_compra ioc
           WHERE ioc.ano_ordem_compra = p_ano_ordem_compra
             AND ioc.numero_ordem_compra = p_numero_ordem_compra
           GROUP BY ioc.codigo_material
           ORDER BY ioc.codigo_material) i;

  IF coalesce(p_id_liberacao_confere_fisica, 0) > 0 THEN
    UPDATE norax_mat.liberacao_confere_fisica lcf
       SET id_conferencia_fisica_oc = v_id
     WHERE lcf.id_liberacao_confere_fisica = p_id_liberacao_confere_fisica
       AND lcf.ano_ordem_compra = p_ano_ordem_compra
       AND lcf.numero_ordem_compra = p_numero_ordem_compra;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Liberação % não encontrada para a Ordem de Compra %/%!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra;
    END IF;
  END IF;

  p_id_conferencia_fisica_oc := v_id;
END $$;

-- GERA_ORDEM_COMPRA_REDESPACHO: makes sure the order's redispatch count rows exist: one row per
-- material of the order's items (ordered quantities summed into QUANTIDADE, nothing counted
-- yet), added only for materials that have no row; rows already there, and their counts, are
-- kept. Calling it again adds nothing. Keys from NORAX_MAT.SQ_ORDEM_COMPRA_REDESPACHO. The order
-- row is locked meanwhile, so two sessions never add a material twice. An unknown order is
-- refused with a message.
CREATE OR REPLACE FUNCTION norax_mat.gera_ordem_compra_redespacho(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1
     FROM norax_mat.ordem_compra oc
    WHERE oc.ano_ordem_compra = p_ano_ordem_compra
      AND oc.numero_ordem_compra = p_numero_ordem_compra
      FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não encontrada!', p_ano_ordem_compra, p_numero_ordem_compra;
  END IF;

  INSERT INTO norax_mat.ordem_compra_redespacho
    (id_ordem_compra_redespacho, ano_ordem_compra, numero_ordem_compra, codigo_material,
     quantidade)
  SELECT nextval('norax_mat.sq_ordem_compra_redespacho'), p_ano_ordem_compra,
         p_numero_ordem_compra, i.codigo_material, i.quantidade
    FROM (SELECT ioc.codigo_material, sum(ioc.quantidade) quantidade
            FROM norax_mat.item_ordem_compra ioc
           WHERE ioc.ano_ordem_compra = p_ano_ordem_compra
             AND ioc.numero_ordem_compra = p_numero_ordem_compra
             AND NOT EXISTS (SELECT 1 FROM norax_mat.ordem_compra_redespacho r
                              WHERE r.ano_ordem_compra = ioc.ano_ordem_compra
                                AND r.numero_ordem_compra = ioc.numero_ordem_compra
                                AND r.codigo_material = ioc.codigo_material)
           GROUP BY ioc.codigo_material
           ORDER BY ioc.codigo_material) i;
END $$;
